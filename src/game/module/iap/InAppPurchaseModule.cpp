#include "game/module/iap/InAppPurchaseModule.h"

#include "model/Model.h"
#include "system/nativebridge/NativeBridge.h"

namespace mirel::game {

namespace {

Value listedPrice(std::string_view idField, std::string_view productId) {
    const auto* store = nativebridge::NativeBridge::instance().getMonetizationManager();
    const Value products = store ? store->getProducts() : Value();
    for (const auto& product : products.items())
        if (product[idField].toText() == productId)
            return product["price"];
    return {};
}

} // namespace

double InAppPurchaseModule::getPrice(std::string_view productId) const {
    const Value price = listedPrice("identifier", productId);
    return price.isNumber() ? price.toNumber() : 0;
}

std::string InAppPurchaseModule::getPriceString(std::string_view productId) const {
    const Value price = listedPrice("sku", productId);
    return price.isText() ? price.toText() : std::string();
}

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
