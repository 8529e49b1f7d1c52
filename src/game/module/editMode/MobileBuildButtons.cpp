/*
 * Wires four buttons to the build mode controller and shows those that fit the current placement.
 * Visibility is set on creation and again whenever the engine calls the movie.
 */
#include "game/module/editMode/MobileBuildButtons.h"

#include "game/module/editMode/MobileBuildModeManager.h"
#include "hud/Shortcuts.h"
#include "platform/display/MovieClip.h"

namespace mirel::game {

void MobileBuildButtons::onCreated() {
    const auto skin = hud::requireSkin("BuildButtons_mc");
    // showWhatApplies finds the buttons by paths that begin with this name.
    skin->setName("buttons");
    addChild(skin);

    auto* verbs = &MobileBuildModeController::instance();
    hud::onClick(*skin, "confirm_btn", verbs, &MobileBuildModeController::confirmMovePlace);
    hud::onClick(*skin, "cancel_btn", verbs, &MobileBuildModeController::cancelMovePlace);
    hud::onClick(*skin, "rotate_btn", verbs, &MobileBuildModeController::rotateItem);
    hud::onClick(*skin, "store_btn", verbs, &MobileBuildModeController::storeItem);
    showWhatApplies();
}

void MobileBuildButtons::showWhatApplies() {
    const auto& buildMode = MobileBuildModeManager::instance();
    setChildVisible("buttons.confirm_btn", buildMode.allowPlacement());
    // rotateItem ignores a new placement, so the button is hidden for one.
    setChildVisible("buttons.rotate_btn", !buildMode.isNewPlacement());
    setChildVisible("buttons.store_btn", buildMode.isStorable());
}

} // namespace mirel::game
