#pragma once

#include "core/localserver/model/AccountModels.h"
#include "core/localserver/service/AbstractService.h"

namespace mirel::localserver {

/// Keeps a record of each store transaction, so that a purchase pays exactly once however often the store
/// reports it.
class InAppPurchaseService : public AbstractService, public Singleton<InAppPurchaseService> {
public:
    /// Reads the records afresh. Whatever needs them before that reads them by itself.
    void init();

    /// Creates the record when there is none. A finished one never becomes pending again.
    void setPendingTransaction(const std::string& transactionId, bool finished);
    void setPendingBatchTransaction(const Strings& transactionIds, bool finished);
    void removePendingTransaction(const std::string& transactionId);

    bool doesTransactionExist(const std::string& transactionId) { return records().contains(transactionId); }
    bool isTransactionFinished(const std::string& transactionId);
    bool isTransactionIdPending(const std::string& transactionId) {
        return !isTransactionFinished(transactionId);
    }

    /// False when the content has no such product.
    bool rewardProductId(const std::string& productId);

private:
    using Records = std::map<std::string, std::shared_ptr<InAppPurchaseModel>>;

    Records& records();

    std::optional<Records> _records;
};

} // namespace mirel::localserver
