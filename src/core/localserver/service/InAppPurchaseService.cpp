/*
 * Tracks store transactions by id in a map that is read on first use and kept in _records.
 * setPendingTransaction makes and updates the entries, the queries look them up, and
 * rewardProductId pays a product without touching them, so the caller has to check and mark the
 * transaction itself.
 */
#include "core/localserver/service/InAppPurchaseService.h"

#include "core/localserver/ContentTables.h"
#include "core/localserver/dao/Daos.h"
#include "core/localserver/service/reward/RewardService.h"
#include "foundation/Log.h"
#include "model/content/InAppPurchaseType.h"

namespace mirel::localserver {

void InAppPurchaseService::init() {
    _records = InAppPurchaseDao().select();
}

auto InAppPurchaseService::records() -> Records& {
    if (!_records)
        init();
    return *_records;
}

void InAppPurchaseService::setPendingTransaction(const std::string& transactionId, bool finished) {
    if (!doesTransactionExist(transactionId)) {
        // Called while the map still lacks the entry, before the next line inserts it.
        LogService::instance().rememberEntry(*this, records(), transactionId);
        records()[transactionId] = std::make_shared<InAppPurchaseModel>(transactionId);
        records()[transactionId]->logNew();
    }
    // A finished record is left alone: true followed by false for one id keeps it finished.
    if (isTransactionIdPending(transactionId))
        records()[transactionId]->setFinished(finished);
}

void InAppPurchaseService::setPendingBatchTransaction(const Strings& transactionIds, bool finished) {
    for (const std::string& id : transactionIds) {
        if (!id.empty())
            setPendingTransaction(id, finished);
    }
}

void InAppPurchaseService::removePendingTransaction(const std::string& transactionId) {
    if (!doesTransactionExist(transactionId))
        return;
    // The record logs its own removal, so this has to precede the erase.
    records()[transactionId]->logRemoval();
    LogService::instance().rememberEntry(*this, records(), transactionId);
    records().erase(transactionId);
}

bool InAppPurchaseService::isTransactionFinished(const std::string& transactionId) {
    // The existence test comes first because operator[] would insert a null record for an unknown
    // id.
    return doesTransactionExist(transactionId) && records()[transactionId]->finished();
}

bool InAppPurchaseService::rewardProductId(const std::string& productId) {
    Log::info("InAppPurchaseService:Purchasing: " + productId);
    const auto* products = contentTable<game::InAppPurchaseCodec>("InAppPurchase");
    const auto* product = products ? products->getInAppPurchaseTypeByProductId(productId) : nullptr;
    if (!product) {
        Log::error("The content has no store product " + productId + ", so its purchase stays pending");
        return false;
    }
    RewardService::instance().reward(product->reward);
    return true;
}

} // namespace mirel::localserver
