/*
 * Opens the crop window on a client event and sends the player's choice as a command. The plot's
 * id links the steps: createWindow stores it, a clicked card reads it, and swapCrop clears it
 * after sending.
 */
#include "game/module/farming/FarmingModule.h"

#include "game/module/farming/FarmingView.h"
#include "hud/HUD.h"
#include "shell/CommandMediator.h"
#include "shell/FrontController.h"
#include "system/ui/UIRegistry.h"

#include <fmt/format.h>

namespace mirel::game {

void FarmingModule::setup() {
    const auto showFarming = [](const std::string& plotId) {
        hud::HUD::instance().openModalWindow(CROP_SELECTOR, plotId);
    };
    shell::FrontController::instance().registerUIClientEventHandler("showFarming", {this, showFarming});
    shell::CommandMediator::instance().registerCommand(SWAP_CROP_COMMAND, {this, &FarmingModule::swapCrop});
    shell::WindowMediator::instance().registerWindowedModule(CROP_SELECTOR, *this);
    // This is where the HUD looks for a window.
    ui::UIRegistry::instance().hooks().registerWindowed(CROP_SELECTOR, *this);
}

std::shared_ptr<ui::IWindow> FarmingModule::createWindow(const std::string& plotId) {
    // Stored before the view exists, so that its cards find the plot when clicked.
    currentlySelectedPlotId = plotId;
    return create<FarmingView>();
}

void FarmingModule::swapCrop(const Value& arguments) {
    // The order counts: the plot "p7" and the crop "wheat" are sent as "swapCrop p7 wheat".
    const auto words = arguments.toStrings();
    shell::FrontController::instance().send(
        fmt::format("{} {} {}", SWAP_CROP_COMMAND, pieceAt(words, 0), pieceAt(words, 1)));
    currentlySelectedPlotId.clear();
}

} // namespace mirel::game
