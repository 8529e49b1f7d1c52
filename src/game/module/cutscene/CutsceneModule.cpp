/*
 * Gives the one cutscene manager to the model, for the "MovieClip" table, and to the front
 * controller, and registers the module to be handed the stage.
 */
#include "game/module/cutscene/CutsceneModule.h"

#include "model/Model.h"
#include "shell/FrontController.h"
#include "system/ui/UIRegistry.h"

namespace mirel::game {

void CutsceneModule::setup() {
    model::Model::instance().setCastingRule("MovieClip", _cutsceneManager);
    shell::FrontController::instance().setCutsceneManager(_cutsceneManager);
    ui::UIRegistry::instance().hooks().registerForStage(*this);
}

} // namespace mirel::game
