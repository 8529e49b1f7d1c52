/*
 * Buys products through the platform's store, looks up their prices and content rows, and
 * reconciles past purchases with the game server. The reconciliation is a chain of three calls,
 * for the history, the restore and the sync, in which the success handler of one sends the next.
 * `_reconciliation` is shared by all three and keeps a second chain from starting meanwhile. The
 * store's records are not kept here: each lookup asks the store for them again, so its answer
 * follows whatever the store holds at that moment.
 */
#include "game/module/iap/InAppPurchaseModule.h"

#include "core/CommandCallManager.h"
#include "foundation/Log.h"
#include "game/module/sales/SaleOffers.h"
#include "model/Model.h"
#include "model/content/LocalizationModel.h"
#include "shell/CommandMediator.h"
#include "system/nativebridge/NativeBridge.h"

namespace mirel::game {

using shell::Reply;

void InAppPurchaseModule::setup() {
    shell::CommandMediator::instance().registerCommand(PURCHASE_INAPP_ITEM,
                                                       {this, &InAppPurchaseModule::buyProduct});
    auto& model = model::Model::instance();
    model.setCastingRule("InAppPurchase", _inAppPurchaseCodec);
    model.once(Event::COMPLETE, this, &InAppPurchaseModule::addProductsToScalars);
}

void InAppPurchaseModule::addProductsToScalars() {
    model::Model::instance().playerScalarCodec().includeSubGroup(_inAppPurchaseCodec);
}

void InAppPurchaseModule::buyProduct(const Value& arguments) {
    if (auto* store = nativebridge::NativeBridge::instance().getMonetizationManager())
        store->buyProduct(arguments[0].toText());
}

Value InAppPurchaseModule::getInAppPurchaseList() const {
    const auto* store = nativebridge::NativeBridge::instance().getMonetizationManager();
    return store ? store->getProducts() : Value();
}

double InAppPurchaseModule::getPrice(std::string_view productId) const {
    return findPrice("identifier", productId, Value::Type::Number).toNumber();
}

std::string InAppPurchaseModule::getPriceString(std::string_view sku) const {
    return findPrice("sku", sku, Value::Type::Text).toText();
}

Value InAppPurchaseModule::findPrice(std::string_view idKey, std::string_view id, Value::Type form) const {
    const Value products = getInAppPurchaseList();
    for (const Value& product : products.items()) {
        // An empty id matches nothing. A record with the right id but a price of the other form is
        // passed over and the search goes on, so the empty value comes back only after the whole
        // list has been tried.
        if (!id.empty() && product[idKey] == Value(id) && product["price"].type() == form)
            return product["price"];
    }
    return {};
}

void InAppPurchaseModule::setCurrency(std::string_view localeString) {
    // "de_DE@currency=EUR" sets the formatter to "de-DE"; the currency code itself is dropped. A
    // text without the marker leaves the formatter as it was.
    if (contains(localeString, "@currency=")) {
        model::Model::instance().localization().setCurrencyFormatterLocale(
            replaceFirst(before(localeString, "@currency="), "_", "-"));
    }
}

InAppPurchaseModule::Rows
InAppPurchaseModule::getInAppPurchaseItemsFromProductList(const Value& products) const {
    // A list that has not arrived gives no rows, not even the earning offers, while an arrived but
    // empty list still gives those.
    if (!products.isList())
        return {};
    Rows rows;
    for (const Value& product : products.items()) {
        const Value& identifier = product["identifier"];
        // A non-empty text under "identifier" wins; otherwise "sku" is tried. Products that the
        // content has no row for are skipped.
        const Value& id = identifier.isText() && identifier.truthy() ? identifier : product["sku"];
        if (auto* row = id.isText() ? getInAppPurchaseTypeByProductId(id.text()) : nullptr)
            rows.push_back(row);
    }
    // The store sells a sale's products at any time; they are offered only while their sale runs.
    sales::keepOffered(rows);
    // Added after the sale filter, so that it works on the store's products alone.
    std::ranges::copy(_inAppPurchaseCodec.getListByTag("@EARN"), std::back_inserter(rows));
    return rows;
}

void InAppPurchaseModule::syncInAppPurchaseHistory() {
    if (!_reconciliation.expired())
        return;
    const auto call = shell::playerCommand(shell::ServerApiCall::remote("player.purchaseHistory.get"));
    call->onFailure(this, [](const Reply& reply) {
        Log::warn("GetPurchaseHistoryCommand:Fail:" + toText(reply.status));
        return true;
    });
    reconcile(*call, &InAppPurchaseModule::onHistory, OnFailure::CLAIM);
}

void InAppPurchaseModule::reconcile(shell::ICommandCall& call,
                                    void (InAppPurchaseModule::*next)(const Reply&), OnFailure onFailure) {
    _reconciliation = call.weak_from_this();
    call.onSuccess(this, [this, next](const Reply& reply) {
        // Reset before the next step, which stores its own call here. The other way round would
        // wipe that call and let a second chain start.
        _reconciliation.reset();
        (this->*next)(reply);
    });
    call.onFailure(this, [this, onFailure] {
        _reconciliation.reset();
        // A failed history or restore is claimed here, a failed sync is not.
        return onFailure == OnFailure::CLAIM;
    });
    call.call();
}

void InAppPurchaseModule::onHistory(const Reply& reply) {
    Log::info("GetPurchaseHistoryCommand:Success:");
    const Value& history = reply.result["purchaseHistory"];
    if (!history.isNull())
        Log::info("Reward Restored IAPs");
    if (history.size() == 0)
        return Log::info("No purchase history to restore");
    reconcile(shell::playerCommand({"player.iap.restore", true})->param("purchaseHistory", history),
              &InAppPurchaseModule::onRestored, OnFailure::CLAIM);
}

void InAppPurchaseModule::onRestored(const Reply& reply) {
    // The sync gets what the restore returned, not the history that was sent to it. An empty
    // result ends the chain.
    if (reply.result.size() > 0) {
        reconcile(shell::playerCommand({"player.iap.sync", true})->param("purchaseHistory", reply.result),
                  &InAppPurchaseModule::onSynced, OnFailure::DESYNC);
    }
}

void InAppPurchaseModule::onSynced(const Reply&) {
    Log::info("Sync in app purchases successful");
}

} // namespace mirel::game
