/*
 * Sets the module's own codec as casting rule for "Viral".
 */
#include "game/module/viral/ViralModule.h"

#include "model/Model.h"

namespace mirel::game {

void ViralModule::setup() {
    model::Model::instance().setCastingRule("Viral", _viralCodec);
}

} // namespace mirel::game
