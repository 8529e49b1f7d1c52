#pragma once

#include "base/Events.h"
#include "base/Instances.h"

#include <memory>

namespace mirel::platform {
class ExtensionContext;
struct StatusEvent;
} // namespace mirel::platform

namespace mirel::extensions {

/// The iOS store's purchase extension: product details, payments, finishing and restoring transactions.
/// Its events are `DataEvent`s: "productsReceived" with `products` and `invalidIdentifiers`;
/// "updatedTransactions", "removedTransactions" and "restoreComplete" with `transactions`; "restoreFailed"
/// with `error`. A transaction has `state` (1 purchased, 2 failed, 3 restored), `receipt`,
/// `transactionIdentifier`, `productIdentifier`, `error` and, when restored, `originalTransaction`.
class StorePurchases : public EventDispatcher, public Singleton<StorePurchases> {
public:
    static constexpr std::string_view PRODUCTS_RECEIVED = "productsReceived";
    static constexpr std::string_view UPDATED_TRANSACTIONS = "updatedTransactions";
    static constexpr std::string_view REMOVED_TRANSACTIONS = "removedTransactions";
    static constexpr std::string_view RESTORE_COMPLETE = "restoreComplete";
    static constexpr std::string_view RESTORE_FAILED = "restoreFailed";

    /// From now on the store reports every transaction, those left unfinished by an earlier run first.
    void startObserving();
    void requestProducts(const Strings& productIds);
    void purchase(const std::string& productId, int quantity);
    void finishTransaction(const std::string& transactionId);
    void restoreTransactions();
    /// The transactions that the store still holds.
    Value transactions();
    bool isPurchasesRestricted();

protected:
    void onCreated() override;

private:
    friend class mirel::Factory;
    /// Throws where the device has no such extension.
    StorePurchases();

    void onStatus(platform::StatusEvent& event);

    std::shared_ptr<platform::ExtensionContext> _context;
};

} // namespace mirel::extensions
