#pragma once

#include "system/nativebridge/NativeManagers.h"

namespace mirel::nativebridge {

/// Sells the store products of the iOS rows through the iOS store, and has the game server verify each
/// purchase before the device records it as finished, which credits and counts it. A purchase that was not
/// verified, because the server refused it or never answered, stays unfinished in the store, which reports it
/// again, in this run or the next.
///
/// Made once the player has loaded; made earlier it stays inert.
class MonetizationManagerIOS : public IMonetizationManager, public Tracked {
public:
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
    void onProductsReceived(DataEvent& event);
    void onUpdatedTransactions(DataEvent& event);
    void onRestoreComplete();
    void onRestoreFailed(DataEvent& event);
    void onRemovedTransactions(DataEvent& event);

    void handleTransaction(const Value& transaction);
    void verify(const std::string& transactionId, const std::string& productId, const std::string& receipt);
    void startPayment(const std::string& productId);

    EventDispatcher _events;
};

} // namespace mirel::nativebridge
