/*
 * Gives the model the module's codec as the rule for "Rules".
 */
#include "game/module/rules/RulesModule.h"

#include "model/Model.h"

namespace mirel::game {

void RulesModule::setup() {
    model::Model::instance().setCastingRule("Rules", _rulesCodec);
}

} // namespace mirel::game
