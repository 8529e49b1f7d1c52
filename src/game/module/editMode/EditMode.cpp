/*
 * Sets up the shared mode bar for edit mode, and routes leaving through the build mode controller,
 * with a click sound after it.
 */
#include "game/module/editMode/EditMode.h"

#include "game/module/editMode/MobileBuildModeManager.h"
#include "hud/Shortcuts.h"
#include "iso/PlayMode.h"
#include "system/sound/SoundConst.h"

namespace mirel::game {

EditMode::EditMode()
    : ModeBar({"EditMode_mc", "EDIT_MODE_HUD_BUILD_DESC", iso::PlayMode::EDIT, {"desc_txt", "save_btn"}}) {}

void EditMode::leave() {
    MobileBuildModeController::instance().leaveEditMode();
    hud::playSound(sound::SoundConst::BUTTON_CLICK);
}

} // namespace mirel::game
