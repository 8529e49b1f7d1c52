/*
 * Shows the settings window and moves it between the list of tabs and one page at a time. Once the
 * skin arrives, onSkin() wires the buttons, fills the tabs and makes the pages, which then live as
 * long as the window. selectTab() turns the skin to the frame labelled with the tab's uid and
 * starts the page with the same uid; back() stops that page and returns to frame 1. The pages
 * share one skin, so one must be left before the next starts.
 */
#include "game/module/settings/SettingsPopup.h"

#include "core/vexlin/VexlinContext.h"
#include "foundation/NetParameter.h"
#include "foundation/Utilities.h"
#include "game/module/settings/ProfilePage.h"
#include "game/module/settings/SettingsModule.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/content/LocalizationModel.h"
#include "platform/Application.h"
#include "shell/FrontController.h"
#include "system/nativebridge/NativeBridge.h"
#include "system/ui/RepeatingBackgroundMaker.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

using model::Model;
using nativebridge::NativeBridge;

namespace {

constexpr std::string_view HELP_TAB = "SETTINGS_HELP_TAB";

void openHelpPage() {
    if (!NativeBridge::instance().isBrowserAvailable)
        return showBrowserError();
    if (const std::string link = hud::constantText("HELP_PAGE_LINK"); !link.empty()) {
        const std::string playerId = vexlin::VexlinContext::AUTHID().stringValue();
        // Encoded so that a character such as & in the id can't split the query: "a&b" goes out as
        // "a%26b".
        platform::Application::instance().openInBrowser(link + "?uid=" + percentEncode(playerId));
    }
}

} // namespace

void SettingsPopup::onCreated() {
    ui::UIRegistry::instance().autoRetryGetSkin("Settings_mc", {this, &SettingsPopup::onSkin});
    logOptionsAction("options_open");
}

void SettingsPopup::onSkin(const std::shared_ptr<display::DisplayObject>& skin) {
    _skin = hud::asClip(skin);
    hud::onClick(*_skin, "close_btn", this, [] { shell::FrontController::instance().closeWindow(); });
    hud::onClick(*_skin, "back_btn", this, &SettingsPopup::back);
    showTabList(true);
    _tabFactory.setClip(_skin->require<display::MovieClip>("tabFactory_mc"));
    fillTabs();
    addPages();
    Utilities::setDynamicText(*_skin, true);
    Model::instance().localization().addEventListener(Event::CHANGE, this, &SettingsPopup::onLanguageChanged);
    ui::RepeatingBackgroundMaker::autoFillPattern(_skin.get());

    // Comes last, since selectTab() needs the filled tabs and the finished pages. A uid that
    // matches no tab leaves the list showing.
    if (const TabItem* tab = _tabs.getTabItem(_gotoUid))
        selectTab(*tab);
}

void SettingsPopup::addPages() {
    _pages.push_back(std::make_unique<SettingsPage>(*_skin));
    _pages.push_back(std::make_unique<AboutPage>(*_skin));
    _pages.push_back(std::make_unique<ProfilePage>(*_skin));
    _pages.push_back(std::make_unique<MoreGamesPage>(*_skin, Callback<>(this, &SettingsPopup::back)));
    _pages.push_back(std::make_unique<CreditsPage>(*_skin));
}

void SettingsPopup::fillTabs() {
    _tabs.setDataProvider(Model::instance().tabCodec().getListByTag("@SETTINGS"));
}

void SettingsPopup::selectTab(const TabItem& tab) {
    if (tab.uid == HELP_TAB)
        return openHelpPage();
    // A tab whose frame the skin lacks is ignored before anything changes, so the list stays up.
    if (!_skin->hasLabel(tab.uid))
        return;

    _skin->gotoAndStop(tab.uid);
    showTabList(false);
    _activeTab = &tab;
    // A frame may have no page: it then shows with its title, and leavePage() finds nothing to
    // stop.
    const auto page = std::ranges::find(_pages, tab.uid, &IActiveSettingsPage::tabUID);
    if (page != _pages.end()) {
        // Set before init(), so that a page that calls back() from inside init() is still left
        // properly. back() also clears _activeTab, and the showTitle() below then does nothing.
        _activePage = page->get();
        _activePage->init();
    }
    // The page writes the texts of its frame, the window's title among them.
    showTitle();
}

void SettingsPopup::showTitle() {
    if (_activeTab)
        hud::UIHelper::setFittedText(_skin->findText("STRING_settings_title"), _activeTab->label->toString());
}

void SettingsPopup::showTabList(bool shown) {
    _skin->setChildVisible("tabFactory_mc", shown);
    _skin->setChildVisible("back_btn", !shown);
}

void SettingsPopup::leavePage() {
    // The pointer is cleared before exit() runs, so a second call, such as doClose() after back(),
    // does nothing.
    if (auto* page = std::exchange(_activePage, nullptr))
        page->exit();
}

void SettingsPopup::back() {
    leavePage();
    _activeTab = nullptr;
    _skin->gotoAndStop(1);
    showTabList(true);
    Utilities::setDynamicText(*_skin);
}

void SettingsPopup::onLanguageChanged() {
    Utilities::setDynamicText(*_skin);
    fillTabs();
    if (_activePage) {
        // The page is stopped first so that init() doesn't add its listeners a second time.
        // _activePage stays set, as the same page goes on.
        _activePage->exit();
        _activePage->init();
    }
    // After the page, which writes the frame's texts again and the title among them.
    showTitle();
}

void SettingsPopup::doOpen() {
    NativeBridge::instance().getBurstlyManager().showBanner();
}

void SettingsPopup::doClose() {
    leavePage();
    ui::RepeatingBackgroundMaker::clearRepeatingBackground(_skin.get());
    NativeBridge::instance().getBurstlyManager().hideBanner();
    expire();
}

std::shared_ptr<display::DisplayObject> SettingsPopup::getSprite() {
    return _skin;
}

} // namespace mirel::game
