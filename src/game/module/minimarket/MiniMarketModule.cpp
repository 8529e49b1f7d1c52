#include "game/module/minimarket/MiniMarketModule.h"

#include "model/Model.h"

namespace mirel::game {

void MiniMarketModule::setup() {
    model::Model::instance().setCastingRule("MiniMarket", _miniMarketCodec);
    model::Model::instance().setCastingRule("MiniMarketItem", _miniMarketItemCodec);
    // TODO: register "showMiniMarket", and add the item info window.
}

} // namespace mirel::game
