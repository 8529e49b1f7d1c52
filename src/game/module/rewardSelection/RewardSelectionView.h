#pragma once

#include "base/Callback.h"
#include "system/ui/IWindow.h"

#include <vector>

namespace mirel::display {
class DisplayObjectContainer;
class Sprite;
} // namespace mirel::display

namespace mirel::loading {
class XResource;
}

namespace mirel::ui {
class UseArtPopulateList;
}

namespace mirel::game {

class RewardSelectionItemType;
class RewardSelectionType;

/// One slot of the popup: an item's caption and picture, and the click that chooses it.
class RewardSelectionItemView : public Tracked {
public:
    RewardSelectionItemView(display::DisplayObjectContainer& slot, const RewardSelectionItemType& item,
                            Callback<> onChosen);

    void disable();

private:
    void onCreated() override;
    void showIcon(const loading::XResource& picture);
    void choose();

    Weak<display::DisplayObjectContainer> _slot;
    const RewardSelectionItemType& _item;
    Callback<> _onChosen;
};

/// The popup of a reward selection. It takes one choice, and closes only when the server has confirmed it.
class RewardSelectionView : public Tracked, public ui::IWindow {
public:
    explicit RewardSelectionView(const RewardSelectionType& selection);

    void doOpen() override;
    void doClose() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;

private:
    void onCreated() override;
    void setSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void setupPurchaseButton();
    void setupItems();
    void takeAll();
    void disableChoices();
    void logFirstTimeFlow(const char* suffix) const;

    const RewardSelectionType& _selection;
    std::shared_ptr<display::Sprite> _container;
    std::shared_ptr<display::DisplayObjectContainer> _skin;
    std::shared_ptr<ui::UseArtPopulateList> _costView;
    std::vector<std::shared_ptr<RewardSelectionItemView>> _itemViews;
};

} // namespace mirel::game
