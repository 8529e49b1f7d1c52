#pragma once

#include "base/Callback.h"
#include "base/Instances.h"
#include "base/Value.h"

#include <deque>

namespace mirel::game {
class InAppPurchaseType;
}

/// What the store managers of both phones share.
namespace mirel::nativebridge {

/// The products waiting for their connection test, and the last product list: they belong to the run, not to
/// one manager.
class StorePurchasing : public Tracked, public Singleton<StorePurchasing> {
public:
    /// Queues the product and tests the connection; `start` begins the payment of the product first in line.
    /// Without a connection the first product is dropped, and the tester shows "CONNECTION_REQUIRED".
    void queue(const std::string& productId, Callback<void(const std::string&)> start);
    /// Tests again when a product still waits.
    void startNext(Callback<void(const std::string&)> start);

    /// Null before the first list.
    Value products;

    /// The `productId`s of the store's rows tagged so; empty ones are left out only when asked.
    static Strings productIdsTagged(std::string_view tag, bool skipEmpty);

    /// What analytics hears of a purchase, before and after the server verified it.
    static void trackPurchase(const std::string& productId);
    static void trackPayment(const std::string& productId);

private:
    void onTested(bool connected, const Callback<void(const std::string&)>& start);

    std::deque<std::string> _purchasingQueue;
};

} // namespace mirel::nativebridge
