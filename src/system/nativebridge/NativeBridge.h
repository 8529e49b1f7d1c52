#pragma once

#include "base/Instances.h"
#include "system/nativebridge/NativeManagers.h"

namespace mirel::nativebridge {

/// Where game code finds the platform's managers. Each slot holds one that does nothing until a shell
/// installs the real one. A replaced manager is dropped without a call.
class NativeBridge : public Singleton<NativeBridge> {
public:
    /// The key of the client data that holds the player's choice, "true" or "false".
    static constexpr const char* NOTIFICATIONS_ENABLED_PROP = "NOTIFICATIONS_ENABLED";

    /// These three slots may be emptied; reading an empty one logs an error.
    IMonetizationManager* getMonetizationManager() const;
    INotificationsManager* getNotificationsManager() const;
    ITapJoyManager* getTapjoyManager() const;
    void setMonetizationManager(std::shared_ptr<IMonetizationManager> manager);
    /// Whether a shell installed a store: the do-nothing manager sells nothing, as on the desktop.
    bool hasStore() const;
    void setNotificationsManager(std::shared_ptr<INotificationsManager> manager);
    /// Whether a shell installed notifications: the do-nothing manager sends none, as on the desktop.
    bool hasNotifications() const;
    void setTapjoyManager(std::shared_ptr<ITapJoyManager> manager);

    /// These two refuse to be emptied.
    IBurstlyManager& getBurstlyManager() const { return *_burstlyManager; }
    IUATrackingManager& getUATrackingManager() const { return *_uaTrackingManager; }
    void setBurstlyManager(std::shared_ptr<IBurstlyManager> manager);
    void setUATrackingManager(std::shared_ptr<IUATrackingManager> manager);

    bool isBrowserAvailable = true;
    bool supportsVideo = true;

private:
    friend class mirel::Factory;
    NativeBridge();

    std::shared_ptr<IMonetizationManager> _monetizationManager;
    std::shared_ptr<INotificationsManager> _notificationsManager;
    std::shared_ptr<ITapJoyManager> _tapjoyManager;
    std::shared_ptr<IBurstlyManager> _burstlyManager;
    std::shared_ptr<IUATrackingManager> _uaTrackingManager;
};

} // namespace mirel::nativebridge
