#include "system/nativebridge/NativeBridge.h"

#include "foundation/Log.h"

#include <fmt/format.h>

namespace mirel::nativebridge {

namespace {

// Logs the name of most operations and does nothing else, so an attempt to buy without a store
// shows in the log but brings no reply.
class MonetizationManagerDummy : public IMonetizationManager {
public:
    MonetizationManagerDummy() { called("constructor"); }

    void buyProduct(const std::string&) override { called("buyProduct"); }
    void productReceived(const std::string&, const std::string&, const Value&) override {
        called("productReceived");
    }
    void productUnverified(const std::string&, const Value&) override { called("productUnverified"); }
    void productRefused(const std::string&, const Value&) override { called("productRefused"); }
    void loadProducts() override { called("loadProducts"); }
    // A null value, the same answer that the interface gives before a first product list arrives.
    Value getProducts() const override { return {}; }
    void syncPreviousPurchases() override { called("syncPreviousPurchases"); }
    void restoreTransactions() override { called("restoreTransactions"); }
    // A real dispatcher, so listeners can be attached, though nothing here sends an event. They
    // belong to this object and do not move to a manager installed later.
    EventDispatcher& eventDispatcher() override { return _events; }

private:
    // Only the operation's name is logged, not its arguments: `buyProduct` gives
    // "MonetizationManagerDummy.buyProduct() called".
    static void called(const char* operation) {
        Log::info(fmt::format("MonetizationManagerDummy.{}() called", operation));
    }

    EventDispatcher _events;
};

// Works silently and keeps no state: `enabled` stays false even after `setEnabled(true)`.
class NotificationsManagerDummy : public INotificationsManager {
public:
    void pushLocalNotification(double, const std::string&, const std::string&, bool) override {}
    void startLocalNotifications() override {}
    void clearLocalNotifications() override {}
    bool localNotificationsSent() const override { return false; }
    bool enabled() const override { return false; }
    void setEnabled(bool) override {}
    bool obtainingConsent() const override { return false; }
    void destroy() override {}
    void restore() override {}
};

class TapJoyManagerDummy : public ITapJoyManager {
public:
    TapJoyManagerDummy() { called("constructor"); }

    // The two arguments are dropped unnamed, so neither the id nor the secret reaches the log.
    void init(const std::string&, const std::string&) override { called("init"); }
    void showOfferwall() override { called("showOfferwall"); }
    void showFullScreenAd() override { called("showFullScreenAd"); }
    void showDailyRewardAd() override { called("showDailyRewardAd"); }
    void showDisplayAd() override { called("showDisplayAd"); }
    void setDisplayAdContainer(display::DisplayObjectContainer*) override { called("setDisplayAdContainer"); }

private:
    static void called(const char* operation) {
        Log::info(fmt::format("TapJoyManagerDummy.{}() called", operation));
    }
};

class BurstlyManagerDummy : public IBurstlyManager {
public:
    void init(const std::string&, const std::string&, const std::string&) override {}
    void showBanner() override {}
    void hideBanner() override {}
    bool isInterstitialPreCached() const override { return false; }
    void cacheInterstitial() override {}
    void showInterstitial() override {}
    void setUserInfo(const Value&) override {}
    // Both callbacks are discarded, so a caller that waits for completion or failure hears nothing
    // from this manager.
    void addInterstitialCompleteCB(Callback<>) override {}
    void addInterstitialFailureCB(Callback<>) override {}
    bool isShowingBanner() const override { return false; }
};

class UATrackingManagerDummy : public IUATrackingManager {
public:
    void sendUATrackingCommand(bool) override {}
};

// Logs an error for an empty slot and still returns null, so the caller has to check the pointer.
// The slot keeps ownership.
template <class Manager>
Manager* reportIfEmpty(const std::shared_ptr<Manager>& slot, const char* name) {
    if (!slot)
        Log::error(fmt::format("{} is not instantiated ", name));
    return slot.get();
}

} // namespace

// The slots are filled in the order in which the class declares them, so the store's constructor
// message is logged before the offer wall's.
NativeBridge::NativeBridge()
    : _monetizationManager(std::make_shared<MonetizationManagerDummy>()),
      _notificationsManager(std::make_shared<NotificationsManagerDummy>()),
      _tapjoyManager(std::make_shared<TapJoyManagerDummy>()),
      _burstlyManager(std::make_shared<BurstlyManagerDummy>()),
      _uaTrackingManager(std::make_shared<UATrackingManagerDummy>()) {}

IMonetizationManager* NativeBridge::getMonetizationManager() const {
    return reportIfEmpty(_monetizationManager, "MonetizationManager");
}

INotificationsManager* NativeBridge::getNotificationsManager() const {
    return reportIfEmpty(_notificationsManager, "NotificationsManager");
}

ITapJoyManager* NativeBridge::getTapjoyManager() const {
    return reportIfEmpty(_tapjoyManager, "TapjoyManager");
}

bool NativeBridge::hasStore() const {
    return _monetizationManager && !dynamic_cast<const MonetizationManagerDummy*>(_monetizationManager.get());
}

// Tells which manager is installed, not whether notifications are switched on; that is `enabled`
// on the manager itself.
bool NativeBridge::hasNotifications() const {
    return _notificationsManager && !dynamic_cast<const NotificationsManagerDummy*>(_notificationsManager.get());
}

// Null is accepted and empties the slot. The bridge gives up its share of the old manager here, so
// a pointer taken earlier from the getter may no longer be valid.
void NativeBridge::setMonetizationManager(std::shared_ptr<IMonetizationManager> manager) {
    _monetizationManager = std::move(manager);
}

void NativeBridge::setNotificationsManager(std::shared_ptr<INotificationsManager> manager) {
    _notificationsManager = std::move(manager);
}

void NativeBridge::setTapjoyManager(std::shared_ptr<ITapJoyManager> manager) {
    _tapjoyManager = std::move(manager);
}

void NativeBridge::setBurstlyManager(std::shared_ptr<IBurstlyManager> manager) {
    // `getBurstlyManager` dereferences the slot unchecked, so null must not get in. The present
    // manager stays in place and the refusal is only logged.
    if (!manager)
        return Log::warn("NativeBridge.setBurstlyManager(): Attempted to set manager to null!");
    _burstlyManager = std::move(manager);
}

void NativeBridge::setUATrackingManager(std::shared_ptr<IUATrackingManager> manager) {
    // Refused for the same reason: the getter returns a reference and has no way to report an
    // empty slot.
    if (!manager)
        return Log::warn("NativeBridge.setUATrackingManager(): Attempted to set manager to null!");
    _uaTrackingManager = std::move(manager);
}

} // namespace mirel::nativebridge
