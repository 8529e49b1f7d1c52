#include "game/module/iap/InAppPurchaseModule.h"

#include "model/Model.h"

namespace mirel::game {

void InAppPurchaseModule::setup() {
    auto& model = model::Model::instance();
    model.setCastingRule("InAppPurchase", _inAppPurchaseCodec);
    model.once(Event::COMPLETE, this, &InAppPurchaseModule::addProductsToScalars);
    // TODO: register the purchase command; add prices, product lists and the reconciliation of purchases.
}

void InAppPurchaseModule::addProductsToScalars() {
    model::Model::instance().playerScalarCodec().includeSubGroup(_inAppPurchaseCodec);
}

} // namespace mirel::game
