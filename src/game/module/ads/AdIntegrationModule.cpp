#include "game/module/ads/AdIntegrationModule.h"

#include "model/Model.h"

namespace mirel::game {

void AdIntegrationModule::setup() {
    model::Model::instance().setCastingRule("WEB", _webCodec);
    // TODO: count taps and evaluate the rows once the model is ready.
}

} // namespace mirel::game
