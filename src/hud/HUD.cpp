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

void HUD::openConversationWindow(const game::ConversationData&, Callback<> onEnd) {
    Log::info("HUD.openConversationWindow");
    onEnd();
}

} // namespace mirel::hud
