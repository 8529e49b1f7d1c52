/*
 * Builds the window once its skin has arrived, then moves it between the home frame and the pages.
 * onSkin prepares the buttons, tabs and pages and chooses the first screen. Afterwards tab clicks
 * and the switch texts sent by pages meet in openPage, while back returns to frame 1. A page is
 * set up by init and onActivate and torn down by destroy, but its object stays in the list until
 * doClose, so a page can ask for a switch from its own code.
 */
#include "game/module/social/SocialWindow.h"

#include "foundation/Properties.h"
#include "foundation/Utilities.h"
#include "game/module/social/pages/SocialWindowPageFriends.h"
#include "game/module/social/pages/SocialWindowPageInviteFriends.h"
#include "game/module/social/pages/SocialWindowPageMessages.h"
#include "game/module/social/pages/SocialWindowPageNetworks.h"
#include "game/module/social/pages/SocialWindowPageNewUserFlow.h"
#include "game/module/social/pages/SocialWindowPageSendGift.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/player/PlayerData.h"
#include "services/EngagementMonitor.h"
#include "services/InGameBITracking.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

using display::MovieClip;

namespace {

constexpr const char* TRACKING_CODE = "social";

} // namespace

void SocialWindow::onCreated() {
    ui::UIRegistry::instance().autoRetryGetSkin("Social_mc", {this, &SocialWindow::onSkin});
}

void SocialWindow::onSkin(const std::shared_ptr<display::DisplayObject>& skin) {
    _skin = hud::asClip(skin);
    services::InGameBITracking::trackPopup(services::PopupStepEnum::POPUP_STEP_SHOW, TRACKING_CODE,
                                           services::EngagementMonitor::instance().engaged());
    _skin->setChildVisible("back_btn", false);
    hud::onClick(*_skin, "back_btn", this, &SocialWindow::back);
    Utilities::setDynamicText(*_skin, true);
    hud::UIHelper::setFittedText(_skin->findText("back_btn.backText"), hud::textOf("SETTINGS_Back"));
    if (auto* close = _skin->findClip("close_btn")) {
        close->gotoAndStop(1);
        close->addEventListener(display::MouseEvent::CLICK, this, [] { hud::HUD::instance().closeWindow(); });
    }

    auto& clientData = model::player().clientData();
    // The mark is set by the first opening of any kind, even one that names a page. A first
    // opening with "SOCIAL_MESSAGES" thus uses up the first visit, and the next one without a text
    // begins at home.
    _firstVisit = clientData.getIntData(FIRST_VISIT_KEY) == 0;
    if (_firstVisit)
        clientData.setIntData(FIRST_VISIT_KEY, 1);

    if (auto* strip = _skin->findClip("tabFactory_mc")) {
        _tabFactory.setClip(*strip);
        _tabs = std::make_unique<Tabs>(_tabFactory, Tabs::ClickCallback(this, &SocialWindow::onTab));
        _tabs->setDataProvider(model::Model::instance().tabCodec().getListByTag("@SOCIAL"));
    }
    // Has to come before the first switch below, since openPage looks for its page in this list.
    createPages();

    if (!_gotoString.empty())
        changePage(_gotoString);
    else if (_firstVisit)
        changePage(STATE_NEWUSERFLOW);
    else
        showHome(true);
}

void SocialWindow::createPages() {
    _pages.push_back(std::make_unique<SocialWindowPageFriends>());
    _pages.push_back(std::make_unique<SocialWindowPageMessages>());
    _pages.push_back(std::make_unique<SocialWindowPageSendGift>());
    _pages.push_back(std::make_unique<SocialWindowPageNetworks>());
    _pages.push_back(std::make_unique<SocialWindowPageInviteFriends>());
    _pages.push_back(std::make_unique<SocialWindowPageNewUserFlow>());
    for (const auto& page : _pages)
        page->setSwitchStateCallback({this, &SocialWindow::changePage});
}

void SocialWindow::onTab(const TabItem& tab) {
    openPage(tab.uid, std::nullopt);
}

void SocialWindow::changePage(const std::string& text) {
    if (text.empty())
        return back();
    // "SOCIAL_GIFT:abc" opens SOCIAL_GIFT with the extra "abc". Without a colon the page gets no
    // extra, and pieces after the second are dropped.
    const Strings parts = split(text, ":");
    openPage(parts[0], parts.size() > 1 ? std::optional(parts[1]) : std::nullopt);
}

// One label serves twice, as a frame of the skin and as the tab uid of a page. A label the skin
// lacks changes nothing, so the current screen stays.
void SocialWindow::openPage(const std::string& label, const std::optional<std::string>& extra) {
    if (!_skin || !_skin->hasLabel(label))
        return;
    _skin->gotoAndStop(std::string_view(label));
    showHome(false);
    // The button is made transparent here, while showHome changes only its visibility, so the two
    // settings do not undo each other.
    if (shell::Properties::instance().onAndroid())
        if (auto* backButton = _skin->find("back_btn"))
            backButton->setAlpha(0);

    const auto page =
        std::ranges::find_if(_pages, [&](const auto& page) { return page->getTabUID() == label; });
    if (page == _pages.end())
        return;
    // After back the pointer still names a page that was already torn down, so destroy can run
    // twice on the same page and must allow for it.
    if (_activePage)
        _activePage->destroy();
    _activePage = page->get();
    _shown = true;
    Utilities::setDynamicText(*_skin);
    if (auto* content = _skin->findClip("content"))
        _activePage->init(std::static_pointer_cast<MovieClip>(content->shared_from_this()));
    _activePage->onActivate(extra);
}

void SocialWindow::back() {
    if (_activePage)
        _activePage->destroy();
    _shown = false;
    if (!_skin)
        return;
    _skin->gotoAndStop(1);
    showHome(true);
}

void SocialWindow::showHome(bool home) {
    _skin->setChildVisible("back_btn", !home);
    _skin->setChildVisible("tabFactory_mc", home);
    if (home)
        Utilities::setDynamicText(*_skin, true);
}

void SocialWindow::doOpen() {
    hud::playSound("SND_POPUP_ENTRANCE");
}

void SocialWindow::doClose() {
    hud::playSound("SND_POPUP_EXIT");
    if (_skin) {
        for (const char* button : {"back_btn", "close_btn"})
            if (auto* clip = _skin->find(button))
                clip->removeEventListeners(this);
    }
    _tabs.reset();
    // This includes pages that were never opened, so destroy must also work without an init before
    // it.
    for (const auto& page : _pages)
        page->destroy();
    // Reset before the list is cleared, because it points at an object the list owns.
    _activePage = nullptr;
    _shown = false;
    _pages.clear();
    expire();
}

std::shared_ptr<display::DisplayObject> SocialWindow::getSprite() {
    return _skin;
}

} // namespace mirel::game
