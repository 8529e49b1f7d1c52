#pragma once

#include "extensions/iap/Iap.h"
#include "system/nativebridge/NativeManagers.h"

namespace mirel::nativebridge {

/// Sells the store products of the Android rows through the Android store. A purchase is consumed only once
/// the game server has verified it; until then the store keeps it, and the restore after every product list
/// brings it back, so a purchase that was never verified is verified at the next start.
///
/// The device keeps a purchase's record under its order id with the first "." made "_"; the verification
/// travels with the order id itself.
class MonetizationManagerAndroid : public IMonetizationManager, public Tracked {
public:
    /// The receipt that the server checks: {"signature": ..., "signedData": ...}, escaped as JSON.
    static std::string receiptOf(const extensions::iap::PurchaseItem& purchase);
    static std::string recordIdOf(const std::string& orderId);

    void buyProduct(const std::string& identifier) override;
    void productReceived(const std::string& identifier, const std::string& productId, const Value& extra = {}) override;
    void productUnverified(const std::string& identifier, const Value& extra = {}) override;
    void productRefused(const std::string& identifier, const Value& extra = {}) override;
    void loadProducts() override;
    Value getProducts() const override;
    void syncPreviousPurchases() override;
    void restoreTransactions() override;
    EventDispatcher& eventDispatcher() override { return _events; }

protected:
    void onCreated() override;

private:
    void onRestore(extensions::iap::IapEvent& event);
    void onProductsReceived(extensions::iap::IapEvent& event);
    void onProductsFailed();
    void onPurchaseSucceeded(extensions::iap::IapEvent& event);
    void onPurchaseFailed();
    void onConsumeSucceeded();

    void verify(const extensions::iap::PurchaseItem& purchase);
    void verifyNextPendingRestore();
    void startPayment(const std::string& productId);

    EventDispatcher _events;
};

} // namespace mirel::nativebridge
