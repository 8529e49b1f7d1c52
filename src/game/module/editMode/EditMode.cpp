#include "game/module/editMode/EditMode.h"

#include "game/module/contextMenu/ContextMenuModule.h"
#include "game/module/editMode/MobileBuildModeManager.h"
#include "iso/PlayMode.h"

namespace mirel::game {

EditMode::EditMode()
    : ModeBar({"EditMode_mc", "EDIT_MODE_HUD_BUILD_DESC", iso::PlayMode::EDIT, {"desc_txt", "save_btn"}}) {}

void EditMode::leave() {
    if (MobileBuildModeManager::instance().isBuildActive())
        MobileBuildModeController::instance().cancelMovePlace();
    ModeBar::leave();
    ContextMenuModule::instance().showDefaultMenu();
}

} // namespace mirel::game
