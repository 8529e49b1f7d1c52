/*
 * Creates the window manager for alerts, registers it with the front controller and adds its
 * sprite to the alert layer.
 */
#include "shell/AlertModule.h"

#include "engine/display/LayerManager.h"
#include "platform/display/Sprite.h"
#include "shell/FrontController.h"

namespace mirel::shell {

void AlertModule::setup() {
    _windowManager = create<ui::ModalWindowManager>();
    FrontController::instance().registerAlertWindowManager(*_windowManager);
    engine::LayerManager::ALERT().addChild(_windowManager->sprite());
}

} // namespace mirel::shell
