/*
 * Gives the model this module's codec as the rule for "Scene".
 */
#include "game/module/scene/SceneModule.h"

#include "model/Model.h"

namespace mirel::game {

void SceneModule::setup() {
    model::Model::instance().setCastingRule("Scene", _sceneCodec);
}

} // namespace mirel::game
