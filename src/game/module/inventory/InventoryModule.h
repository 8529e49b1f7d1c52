#pragma once

#include "base/Instances.h"
#include "game/module/tabs/Tabs.h"
#include "system/ui/IModule.h"

namespace mirel::game {

class CollectionIndicator;

/// What the player owns: the inventory window, its button, and the popup of a collection's item.
class InventoryModule : public ui::ISkinnable, public ui::IWindowed, public Singleton<InventoryModule> {
public:
    static constexpr char INVENTORY[] = "INVENTORY";

    void setup() override;
    void setSkin(display::DisplayObject& button) override { _button.setClip(button); }
    std::shared_ptr<ui::IWindow> createWindow(const std::string& gotoUid = {}) override;

    /// Opens the window at an item. Answers false, and opens nothing, when the player has none of it.
    bool pointToInventoryItem(const std::string& itemUid);
    /// Closes the window, and starts placing the item if it is a buildable.
    void useItem(const std::string& itemUid);

    std::unique_ptr<Tabs> createTabs(display::DisplayObjectContainer& strip, IconTabFactory& factory,
                                     Tabs::ClickCallback onSelect);
    /// Records the tags of the tabs, the first time only.
    void enableTabUids(const std::vector<TabItem*>& rows);
    const Strings& getTabUids() const { return _tabUids; }

    void openCollectionItemInfo(const std::string& itemUid);
    void closeCollectionItemInfo() { _infoWindows.close(); }

    /// Keeps the collection toast that is on show, which lets go of itself.
    std::shared_ptr<CollectionIndicator> colInd;

private:
    shop::HudButton _button{INVENTORY};
    shop::SideWindows _infoWindows;
    Strings _tabUids;
};

} // namespace mirel::game
