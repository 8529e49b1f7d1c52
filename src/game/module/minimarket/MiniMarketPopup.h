#pragma once

#include "game/module/minimarket/MiniMarketItemCard.h"
#include "system/ui/BasePopup.h"
#include "system/ui/HeldTaps.h"
#include "system/ui/IWindow.h"

namespace mirel::game {

class AvatarType;
class Buildable;
class MiniMarketItemView;
class SequenceStep;

/// The window of one order, at a building or a character. Creating it opens it.
class MiniMarketPopup : public ui::BasePopup,
                        public ui::IWindow,
                        public std::enable_shared_from_this<MiniMarketPopup> {
public:
    /// `contentRow` is that of the world object; it and the step may be null.
    MiniMarketPopup(const MiniMarketType& market, std::string objectId, const model::BaseItem* contentRow,
                    const SequenceStep* step);

    const MiniMarketType& miniMarketType() const { return _market; }
    const std::string& objectId() const { return _objectId; }
    /// Each is null unless the object is of that kind.
    const Buildable* buildable() const;
    const AvatarType* avatar() const;
    const SequenceStep* sequenceStep() const { return _step; }
    display::MovieClip& skin() const { return *_sprite; }

    void doOpen() override;
    void doClose() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;

private:
    void onCreated() override;
    void showTexts();
    void _openInWindowManager();

    const MiniMarketType& _market;
    std::string _objectId;
    const model::BaseItem* _contentRow;
    const SequenceStep* _step;
    std::shared_ptr<MiniMarketItemView> _view;
};

/// The order itself within that window: its cards, pictures, clock and buttons.
class MiniMarketItemView : public Tracked {
public:
    MiniMarketItemView(const MiniMarketItemType& order, MiniMarketPopup& parentView);

    const MiniMarketItemType& getType() const { return _order; }
    void update();
    /// The window opens under the finger that tapped its building or character, and its buy buttons spend
    /// gems at a tap.
    void holdPurchases();
    void destroy();

private:
    void onCreated() override;
    void showCards();
    void addCard(const char* name, const Strings& entries, bool isReward);
    void showPictures();
    void showPicture(const char* holder, const std::string& address);
    void showUpgradeInfo(const Buildable& building, const SequenceStep& step);
    void tick();
    void runOut();

    /// None unless everything that is missing can be bought.
    std::optional<shop::Amount> buyAllCost() const;
    void buyAll();
    void finish();

    const MiniMarketItemType& _order;
    MiniMarketPopup& _parentView;
    display::MovieClip& _skin;
    MiniMarketGestureCarousel _carousel;
    std::vector<std::shared_ptr<MiniMarketItemCard>> _cards;
    shop::Picture _picture;
    bool _hasSeenTimer = false;
    bool _hasBoughtAll = false;
    ui::HeldTaps _held;
    /// The order has been delivered or has run out.
    bool _isLocked = false;
};

} // namespace mirel::game
