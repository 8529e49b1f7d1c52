#pragma once

#include "game/module/collections/CollectionItemView.h"
#include "game/module/collections/CollectionPlacementPanel.h"
#include "game/module/inventory/InventoryItemView.h"
#include "game/module/tabs/Tabs.h"
#include "system/ui/IWindow.h"

namespace mirel::game {

/// The inventory. It opens on its categories; a category lists what the player holds, or the collections.
class InventoryWindow : public Tracked, public ui::IWindow {
public:
    /// It opens at `gotoUid`, if the player holds that.
    explicit InventoryWindow(std::string gotoUid = {}) : _gotoUid(std::move(gotoUid)) {}

    void doOpen() override;
    void doClose() override;
    void onScale() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;

private:
    void onCreated() override;
    void _setUpTabs();
    void showTabList();
    void selectTab(const TabItem& tab);
    void refresh();
    void showWhetherEmpty();

    std::string _gotoUid;
    std::shared_ptr<display::MovieClip> _skin;
    IconTabFactory _tabFactory;
    std::unique_ptr<Tabs> _tabs;
    /// Null while the categories show.
    const TabItem* _selectedTab = nullptr;
    InventoryGestureCarousel _items;
    CollectionGestureCarousel _collections;
    std::optional<CollectionPlacementPanel> _placementPanel;
};

} // namespace mirel::game
