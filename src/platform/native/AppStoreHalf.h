#pragma once

#include "platform/ExtensionContext.h"

namespace mirel::platform::native {

/// The iOS store's purchase extension. Its reports carry their data as JSON in the status event's level:
/// "productsReceived" ({products, invalidIdentifiers}), "updatedTransactions" and "removedTransactions"
/// ({transactions}), "restoreComplete" ({transactions}) and "restoreFailed" ({error}). A transaction reads
/// {state, receipt, transactionIdentifier, productIdentifier, error}; the states are 1 purchased, 2 failed,
/// 3 restored.
class AppStoreHalf : public NativeExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.mirel.extensions.storePurchases";
    static constexpr int PURCHASED = 1;
    static constexpr int FAILED = 2;

    /// Whether the device forbids purchases, as a parent may set it.
    bool restricted = false;

protected:
    NativeMethods methods() override;

private:
    Value addTransactionObserver(ExtensionContext& context, const NativeArguments&);
    Value canMakePayments(ExtensionContext&, const NativeArguments&);
    Value requestProducts(ExtensionContext& context, const NativeArguments& arguments);
    Value purchase(ExtensionContext& context, const NativeArguments& arguments);
    Value finishTransaction(ExtensionContext& context, const NativeArguments& arguments);
    Value restoreCompletedTransactions(ExtensionContext& context, const NativeArguments&);
    Value transactions(ExtensionContext&, const NativeArguments&);

    Value unfinished() const;
};

} // namespace mirel::platform::native
