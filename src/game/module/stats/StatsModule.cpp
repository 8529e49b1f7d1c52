#include "game/module/stats/StatsModule.h"

#include "game/module/stats/StatsWindow.h"
#include "hud/HUD.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"

namespace mirel::game {

using display::MouseEvent;

void StatsModule::setup() {
    takeOverButton(BUTTON);
}

bool StatsModule::available() const {
    return hud::HUD::existing() && hud::HUD::existing()->topBar();
}

void StatsModule::onShown(display::DisplayObject& button) {
    // Kept once however often the button shows; the race game's button sounds listen for clicks on it already.
    button.addEventListener(MouseEvent::CLICK, this, &StatsModule::openWindow);
}

void StatsModule::openWindow() {
    shell::FrontController::instance().openModalWindow(create<StatsWindow>());
}

} // namespace mirel::game
