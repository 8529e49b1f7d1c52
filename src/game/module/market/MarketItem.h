#pragma once

#include "game/module/market/MarketGate.h"
#include "game/module/market/Shop.h"
#include "system/ui/HeldTaps.h"
#include "system/ui/gesture/CachedGestureItem.h"

namespace mirel::game {

class Buildable;

/// The card of one market row: what it is, and a way to buy it, or why that is locked. Make it with `create`.
class MarketItem : public ui::CachedGestureItem {
public:
    /// The skin "MarketItem_mc".
    const std::shared_ptr<display::MovieClip>& sprite() const { return _sprite; }

    void setData(const MarketItemType& row);
    void reset() override;
    /// Lifts the card above the tutorial's shade, if it is the one to buy.
    void decideIfIShouldHighlightStuff();

protected:
    void onCreated() override;
    virtual void _handleItemPurchase();
    virtual void _handleEarnItem();

    /// Null in the pool.
    const MarketItemType* _data = nullptr;

private:
    void onPlayerChanged();
    void paint();
    void paintLock();
    void paintOffer();
    void paintRewards();
    void paintSaleNote();
    void paintSaleMarks();
    std::string title() const;
    std::string details() const;

    bool offersUnlock() const;
    void attachActions();
    void detachActions();
    void unlock();
    void startPlacing(Buildable& buildable);

    MarketGate _gate;
    shop::Picture _picture;
    bool _isUnlocking = false;
    ui::HeldTaps _held;
};

} // namespace mirel::game
