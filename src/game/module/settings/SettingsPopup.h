#pragma once

#include "game/module/settings/SettingsPages.h"
#include "game/module/tabs/Tabs.h"
#include "system/ui/IWindow.h"

namespace mirel::game {

/// The settings window: a list of the tabs tagged "@SETTINGS", each of which leads to the frame of the skin
/// that bears its uid.
class SettingsPopup : public Tracked, public ui::IWindow {
public:
    explicit SettingsPopup(std::string gotoUid) : _gotoUid(std::move(gotoUid)) {}

    void doOpen() override;
    void doClose() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;

private:
    void onCreated() override;
    void onSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void addPages();
    void fillTabs();
    void selectTab(const TabItem& tab);
    void showTabList(bool shown);
    void leavePage();
    void back();
    void showTitle();
    void onLanguageChanged();

    std::string _gotoUid;
    std::shared_ptr<display::MovieClip> _skin;
    IconTabFactory _tabFactory;
    Tabs _tabs{_tabFactory, {this, &SettingsPopup::selectTab}, "settings"};
    std::vector<std::unique_ptr<IActiveSettingsPage>> _pages;
    IActiveSettingsPage* _activePage = nullptr;
    /// The tab whose page shows, whose label is then the window's title.
    const TabItem* _activeTab = nullptr;
};

} // namespace mirel::game
