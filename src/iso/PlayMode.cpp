/*
 * Defines the fixed set of play modes and passes each change of mode on to the engine. A mode is
 * set on the FrontController, which calls back the listener that init registers; the listener then
 * sends the mouse state and the interaction state. Without init, modes still change but nothing is
 * passed on from here.
 */
#include "iso/PlayMode.h"

#include "iso/world/TagGenerator.h"
#include "model/player/PlaceModel.h"
#include "shell/FrontController.h"

#include <fmt/format.h>

namespace mirel::iso {

using shell::FrontController;

// constinit has the modes ready before any dynamic initialisation, so other static objects can
// refer to them. The strings are more than labels: named looks them up and onPlayModeChanged sends
// them.
constinit const PlayMode PlayMode::PLAY{"default_playing"};
constinit const PlayMode PlayMode::EDIT{"EDIT"};
constinit const PlayMode PlayMode::PLAY_EXPLORE{"explore_playing"};
constinit const PlayMode PlayMode::ROTATE{"MODE_ROTATE"};
constinit const PlayMode PlayMode::MOVE{"MODE_MOVE"};
constinit const PlayMode PlayMode::STORE{"MODE_STORE"};
constinit const PlayMode PlayMode::SELL{"MODE_SELL"};
constinit const PlayMode PlayMode::PLACE_NEW{"placing_new_building"};
constinit const PlayMode PlayMode::PLACE_FROM_INVENTORY{"placing_from_inventory"};
constinit const PlayMode PlayMode::USE_INVENTORY{"use_inventory_item"};

// The match is exact, so "EDIT" is found and "edit" gives null. A new mode must also join this
// list to be found.
const PlayMode* PlayMode::named(std::string_view name) {
    for (const PlayMode* mode : {&PLAY, &EDIT, &PLAY_EXPLORE, &ROTATE, &MOVE, &STORE, &SELL, &PLACE_NEW,
                                 &PLACE_FROM_INVENTORY, &USE_INVENTORY}) {
        if (mode->name() == name)
            return mode;
    }
    return nullptr;
}

void PlayModeManager::init() {
    FrontController::instance().addPlayModeListener(this, &PlayModeManager::onPlayModeChanged);
}

void PlayModeManager::setPlayMode() {
    auto& controller = FrontController::instance();
    // Both conditions must hold: visiting a place under another game code still gives PLAY.
    const bool explores = controller.getPlaceModel().isVisitingPlace() && controller.gameCode() == "talvorn";
    controller.setPlayMode(explores ? PlayMode::PLAY_EXPLORE : PlayMode::PLAY);
}

// Covers exactly the two modes that setPlayMode chooses between.
bool PlayModeManager::isPlayingOrExploring() const {
    const PlayMode& mode = FrontController::instance().getPlayMode();
    return mode == PlayMode::PLAY || mode == PlayMode::PLAY_EXPLORE;
}

// The callback carries no mode, so the current one is read back from the controller.
void PlayModeManager::onPlayModeChanged() {
    auto& controller = FrontController::instance();
    const PlayMode& mode = controller.getPlayMode();
    // Placement sets interaction states of its own.
    if (mode == PlayMode::PLACE_NEW || mode == PlayMode::PLACE_FROM_INVENTORY)
        return;

    // For MOVE this sends "$MOUSESTATE MODE_MOVE".
    controller.send(fmt::format("$MOUSESTATE {}", mode.name()));
    TagGenerator::instance().setInteractionState(mode);
}

} // namespace mirel::iso
