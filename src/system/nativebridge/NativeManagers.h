#pragma once

#include "base/Events.h"

namespace mirel::display {
class DisplayObjectContainer;
}

/// The services that each platform provides in its own way.
namespace mirel::nativebridge {

/// Purchases in the platform's store.
class IMonetizationManager {
public:
    static constexpr const char* PRODUCTS_RECEIVED = "productsReceived";

    virtual ~IMonetizationManager() = default;

    virtual void buyProduct(const std::string& identifier) = 0;
    /// The game server's verdict on the purchase with that transaction id. `extra` is the platform's record.
    virtual void productReceived(const std::string& identifier, const std::string& productId,
                                 const Value& extra = {}) = 0;
    /// The server could not verify it now: the store keeps it, to be verified again.
    virtual void productUnverified(const std::string& identifier, const Value& extra = {}) = 0;
    /// The server refused its receipt, and the player has been told: the store forgets it.
    virtual void productRefused(const std::string& identifier, const Value& extra = {}) = 0;

    virtual void loadProducts() = 0;
    /// The last list of product records; null before the first.
    virtual Value getProducts() const = 0;

    virtual void syncPreviousPurchases() = 0;
    virtual void restoreTransactions() = 0;

    /// Sends PRODUCTS_RECEIVED.
    virtual EventDispatcher& eventDispatcher() = 0;
};

/// Push and local notifications.
class INotificationsManager {
public:
    virtual ~INotificationsManager() = default;

    virtual void pushLocalNotification(double delayAmount, const std::string& bodyText,
                                       const std::string& soundName, bool canBeFreed) = 0;
    virtual void startLocalNotifications() = 0;
    virtual void clearLocalNotifications() = 0;
    virtual bool localNotificationsSent() const = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool obtainingConsent() const = 0;
    virtual void destroy() = 0;
    virtual void restore() = 0;
};

/// The offer wall.
class ITapJoyManager {
public:
    virtual ~ITapJoyManager() = default;

    virtual void init(const std::string& appID, const std::string& secret) = 0;
    virtual void showOfferwall() = 0;
    virtual void showFullScreenAd() = 0;
    virtual void showDailyRewardAd() = 0;
    virtual void showDisplayAd() = 0;
    virtual void setDisplayAdContainer(display::DisplayObjectContainer* container) = 0;
};

/// Banner and interstitial ads.
class IBurstlyManager {
public:
    virtual ~IBurstlyManager() = default;

    virtual void init(const std::string& bannerID, const std::string& interstitialZoneID,
                      const std::string& buttonID) = 0;
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    virtual bool isInterstitialPreCached() const = 0;
    virtual void cacheInterstitial() = 0;
    virtual void showInterstitial() = 0;
    virtual void setUserInfo(const Value& infos) = 0;
    virtual void addInterstitialCompleteCB(Callback<> callback) = 0;
    virtual void addInterstitialFailureCB(Callback<> callback) = 0;
    virtual bool isShowingBanner() const = 0;
};

/// Install attribution.
class IUATrackingManager {
public:
    virtual ~IUATrackingManager() = default;

    virtual void sendUATrackingCommand(bool firstInstall) = 0;
};

} // namespace mirel::nativebridge
