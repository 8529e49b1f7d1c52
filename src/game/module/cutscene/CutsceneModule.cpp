#include "game/module/cutscene/CutsceneModule.h"

#include "model/Model.h"
#include "shell/FrontController.h"

namespace mirel::game {

void CutsceneModule::setup() {
    model::Model::instance().setCastingRule("MovieClip", _cutsceneManager);
    shell::FrontController::instance().setCutsceneManager(_cutsceneManager);
    // TODO: register for the stage, which the player needs to show a movie.
}

} // namespace mirel::game
