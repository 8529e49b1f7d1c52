#pragma once

#include "core/localserver/AbstractCommand.h"

// Buying in the market, and the records of what was bought in the platform's store.
namespace mirel::localserver {

/// Buys one pack of an item, up to its inventory limit.
class PurchaseCommand final : public AbstractCommand {
    void run() override;
};

/// Buys every item that the player lacks of a collection, for one summed price.
class PurchaseCollectionCommand final : public AbstractCommand {
    void run() override;
};

/// Records a store transaction, and pays its product the first time that it is reported finished, counting
/// it in "IAP_PURCHASES" in the same step.
class StoreInAppPurchaseSQLRecordCommand final : public AbstractCommand {
    void run() override;
};

/// Forgets a store transaction.
class RemoveInAppPurchaseSQLRecordCommand final : public AbstractCommand {
    void run() override;
};

/// Pays, and counts, the purchases of the remote server's history that this device has not paid, and answers
/// their ids.
class RestoreInAppPurchases final : public AbstractCommand {
    void run() override;
};

/// Marks store transactions as finished.
class SyncInAppPurchaseSQLRecordCommand final : public AbstractCommand {
    void run() override;
};

/// Counts a store purchase by hand, for the developer console: the store's own purchases are counted where
/// they are paid.
class RecordIAPCommand final : public AbstractCommand {
    void run() override;
};

} // namespace mirel::localserver
