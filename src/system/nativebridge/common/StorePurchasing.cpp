/*
 * Keeps the line of products that wait to be bought, and reports purchases to analytics. A product
 * enters at the back, a connection test is asked for, and the answer hands a product from the
 * front to the caller's start callback. The product lookups and the two reports need no instance
 * and work straight from the store table.
 */
#include "system/nativebridge/common/StorePurchasing.h"

#include "game/module/iap/InAppPurchaseModule.h"
#include "loading/WebConnectionTester.h"
#include "model/Model.h"
#include "services/InGameBITracking.h"

namespace mirel::nativebridge {

using services::InGameBITracking;

void StorePurchasing::queue(const std::string& productId, Callback<void(const std::string&)> start) {
    _purchasingQueue.push_back(productId);
    startNext(std::move(start));
}

void StorePurchasing::startNext(Callback<void(const std::string&)> start) {
    // An empty line asks for no test, so finishing the last purchase shows no connection message.
    if (_purchasingQueue.empty())
        return;
    loading::WebConnectionTester::instance().testConnection(
        {this, [this, start](bool connected) { onTested(connected, start); }}, "CONNECTION_REQUIRED");
}

void StorePurchasing::onTested(bool connected, const Callback<void(const std::string&)>& start) {
    if (!connected && !_purchasingQueue.empty())
        _purchasingQueue.pop_front();
    // Several tests can be under way at once, one for each queued product, and an earlier answer
    // may already have emptied the line.
    if (_purchasingQueue.empty())
        return;
    // Copied, because a reference to the front would dangle after the pop.
    const std::string productId = _purchasingQueue.front();
    _purchasingQueue.pop_front();
    start(productId);
}

Strings StorePurchasing::productIdsTagged(std::string_view tag, bool skipEmpty) {
    Strings ids;
    // Rows that are not in-app purchases are passed over; the order of the table is kept.
    for (const auto* row : game::InAppPurchaseModule::instance().inAppPurchaseCodec().getListByTag(tag)) {
        const auto* product = dynamic_cast<const game::InAppPurchaseType*>(row);
        if (product && !(skipEmpty && product->productId.empty()))
            ids.push_back(product->productId);
    }
    return ids;
}

void StorePurchasing::trackPurchase(const std::string& productId) {
    const auto* row = game::InAppPurchaseModule::instance().getInAppPurchaseTypeByProductId(productId);
    if (!row)
        return;
    const auto& player = model::Model::instance().playerData();
    // The tracker negates the amount, so the money spent is recorded as positive.
    InGameBITracking::trackPurchase(InGameBITracking::IN_APP_PURCHASE, productId, row->getCurrencyUID(),
                                    -row->currencyAmount, static_cast<std::int32_t>(player.level()),
                                    toInt(player.getScalar(row->getCurrencyUID())));
}

void StorePurchasing::trackPayment(const std::string& productId) {
    const auto* row = game::InAppPurchaseModule::instance().getInAppPurchaseTypeByProductId(productId);
    if (!row)
        return;
    const auto& player = model::Model::instance().playerData();
    // The balance reported here includes the purchase: with 100 in hand and 50 bought it is 150,
    // where trackPurchase reports 100.
    InGameBITracking::trackPayment(InGameBITracking::IN_APP_PURCHASE_RECEIVED, productId, row->getCurrencyUID(),
                                   row->currencyAmount, static_cast<std::int32_t>(player.level()),
                                   toInt(player.getScalar(row->getCurrencyUID()) + row->currencyAmount));
}

} // namespace mirel::nativebridge
