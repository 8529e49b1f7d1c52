#pragma once

#include "platform/ExtensionContext.h"

namespace mirel::platform::native {

struct StoreTransaction;

/// The Android store's billing extension. Each outcome is a status event whose code names it; its data is
/// fetched by a second call: "MonetizationEvent.ProductsReceived" by "loadProductsCB" (`ItemDetails`
/// records), "MonetizationEvent.TransactionsReceived" by "purchaseCB" (a `PurchaseItem`),
/// "MonetizationEvent.Restore" by "restoreCB" (the `PurchaseItem`s still owned). A bought product stays owned
/// until it is consumed, across runs. The half checks that "init" was given the store's own public key, as a
/// purchase's signature could not be checked with another.
class StoreBillingHalf : public NativeExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.jastrel.extension.Iap";
    static constexpr const char* PACKAGE_NAME = "com.jastrel.mirel";

    /// The record of a purchase, as the game's half builds it.
    static Value purchaseRecord(const StoreTransaction& transaction);

    /// Whether the store answers product lists.
    bool reachable = true;

protected:
    NativeMethods methods() override;

private:
    Value init(ExtensionContext&, const NativeArguments& arguments);
    Value loadProducts(ExtensionContext& context, const NativeArguments& arguments);
    Value purchase(ExtensionContext& context, const NativeArguments& arguments);
    Value consume(ExtensionContext& context, const NativeArguments& arguments);
    Value restore(ExtensionContext& context, const NativeArguments&);
    Value loadProductsCB(ExtensionContext&, const NativeArguments&) { return _products; }
    Value purchaseCB(ExtensionContext&, const NativeArguments&) { return _purchase; }
    Value restoreCB(ExtensionContext&, const NativeArguments&) { return _restores; }

    bool _keyMatches = false;
    Value _products;
    Value _purchase;
    Value _restores;
};

} // namespace mirel::platform::native
