/*
 * Hands the model the codec that casts the rows of "Behavior".
 */
#include "game/module/behavior/BehaviorModule.h"

#include "model/Model.h"

namespace mirel::game {

void BehaviorModule::setup() {
    model::Model::instance().setCastingRule("Behavior", _behaviorCodec);
}

} // namespace mirel::game
