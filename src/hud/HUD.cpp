#include "hud/HUD.h"

#include "foundation/Log.h"
#include "shell/FrontController.h"

namespace mirel::hud {

namespace {

struct HUDEvents : EventDispatcher, Singleton<HUDEvents> {};

} // namespace

EventDispatcher& HUD::eventDispatcher() {
    return HUDEvents::instance();
}

// TODO: build the parts. Until then each request is a line in the log.
HUD::HUD() : _dooberLayer(create<Sprite>()), _flytextLayer(create<Sprite>()) {}

HUD::~HUD() = default;

void HUD::onCreated() {}

bool HUD::isGuiding() {
    return false;
}

void HUD::forceShowQuestIndicators() {}
void HUD::toggleEditMode() {}
void HUD::toggleExploreMode() {}
void HUD::lockTopAndBottomBar() {}
void HUD::unlockTopAndBottomBar() {}
void HUD::revealTopBar() {}
void HUD::replaceTopBar() {}
void HUD::closeNotEnoughWindow() {}
void HUD::addBelowNotEnoughLayer(DisplayObject&) {}
void HUD::staffing_openWindow(const std::string&) {}
void HUD::showBoostWindow(const std::string&, const std::string&, int, int, int) {}

void HUD::configureCallBack(Callback<void(const std::string&)> sender) {
    shell::FrontController::instance().setCallback(std::move(sender));
}

void HUD::openModalWindow(const std::string& windowName, const std::string& gotoUid) {
    Log::info("HUD.openModalWindow: " + windowName + " " + gotoUid);
}

void HUD::closeWindow() {
    shell::FrontController::instance().closeWindow();
}

void HUD::notEnough(const std::string& uids) {
    Log::info("HUD.notEnough: " + uids);
}

void HUD::userLevelUp() {
    Log::info("HUD.userLevelUp");
}

void HUD::userCollectionComplete(const std::string& itemUid) {
    Log::info("HUD.userCollectionComplete: " + itemUid);
}

void HUD::questPrompt(const std::string& questUid) {
    Log::info("HUD.questPrompt: " + questUid);
}

void HUD::openQuestWindow(game::PlayerQuestProgress*) {
    Log::info("HUD.openQuestWindow");
}

void HUD::openConversationWindow(game::ConversationData&, Callback<> onEnd) {
    Log::info("HUD.openConversationWindow");
    onEnd();
}

} // namespace mirel::hud
