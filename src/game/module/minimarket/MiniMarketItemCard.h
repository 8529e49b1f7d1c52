#pragma once

#include "game/module/market/Shop.h"
#include "hud/popups/BasePopupInfo.h"
#include "model/content/MiniMarketType.h"
#include "system/ui/gesture/CachedGestureItem.h"

namespace mirel::game {

/// One entry of an order: what it asks for and how much of that the player has, or what it pays.
class MiniMarketItemCard : public ui::CachedGestureItem {
public:
    explicit MiniMarketItemCard(std::shared_ptr<display::MovieClip> clip) { _setItemSprite(std::move(clip)); }

    /// Throws for an item that the content lacks.
    void setData(std::string_view entry, bool isReward = false);
    void update() override;
    void reset() override;

    bool isComplete() const { return !_isReward && _entry.isHeld(); }
    bool isReward() const { return _isReward; }
    bool isPurchasable() const;
    display::MovieClip& getItemCardSprite() const { return *_sprite; }

private:
    void showQuantity();
    void showOffers();
    void buy();

    shop::Amount _entry{0, ""};
    bool _isReward = false;
    std::optional<double> _shownAmount;
};

/// The pool of an order's cost cards.
class MiniMarketGestureItemFactory : public ui::PooledItemFactory<std::string, MiniMarketItemCard> {
public:
    explicit MiniMarketGestureItemFactory(const MiniMarketType& market) : _market(market) {}

private:
    std::shared_ptr<MiniMarketItemCard> makeItem() override;
    void fill(MiniMarketItemCard& card, const std::string& entry) override;

    const MiniMarketType& _market;
};

/// The row of an order's cost cards.
class MiniMarketGestureCarousel : public ui::GestureCarousel {
public:
    void init(display::Sprite& footprint, const MiniMarketItemType& order, const MiniMarketType& market);
};

/// Describes an item of an order, and sells it or leads to where it is made.
class MiniMarketPopupInfo : public hud::BasePopupInfo {
public:
    MiniMarketPopupInfo(const std::string& itemUid, int requiredAmount)
        : BasePopupInfo(itemUid), _required(requiredAmount, itemUid) {}

private:
    std::string skinMC() const override { return "MiniMarketPopupInfo_mc"; }
    void _init() override;
    void _handleClose() override;
    void showProgress();

    shop::Amount _required;
};

} // namespace mirel::game
