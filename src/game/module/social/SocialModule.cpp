#include "game/module/social/SocialModule.h"

#include "game/module/social/AlliesList.h"
#include "game/module/social/SocialWindow.h"
#include "hud/Shortcuts.h"
#include "iso/PlayMode.h"
#include "model/Model.h"
#include "shell/FrontController.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

void SocialModule::setup() {
    auto& hooks = ui::UIRegistry::instance().hooks();
    hooks.registerWindowed(WINDOW_NAME, *this);
    // The module takes no skin: a child of that name is passed over, and its children are not searched.
    hooks.registerSkin(WINDOW_NAME, *this);
    model::Model::instance().allyList().requestFromPage();
}

std::shared_ptr<ui::IWindow> SocialModule::createWindow(const std::string& goToUid) {
    return create<SocialWindow>(goToUid);
}

void SocialModule::openFromHud() {
    iso::PlayModeManager::instance().setPlayMode();
    hud::playSound("SND_BUTTON_CLICK");
    shell::FrontController::instance().openModalWindow(createWindow());
}

} // namespace mirel::game
