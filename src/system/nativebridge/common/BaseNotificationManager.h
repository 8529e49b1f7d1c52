#pragma once

#include "foundation/Quiesce.h"
#include "system/nativebridge/NativeManagers.h"

#include <memory>

namespace mirel::extensions::notifications {
class NotificationContext;
}

namespace mirel::nativebridge {

/// The game's side of notifications: the player's choice becomes a push subscription with the push service,
/// the choice is asked for once, and local notifications wait in a queue for a scheduling pass. Subscribing
/// and unsubscribing are held apart by a window of 3 s shared by every manager of the run.
///
/// The push block of the configuration ("urbanAirship-ios" or "urbanAirship-android") switches push on; a
/// manager without one stays inert.
class BaseNotificationManager : public INotificationsManager, public Tracked {
public:
    static constexpr Millis URBAN_AIRSHIP_PROCESS_DELAY = 3000ms;
    static constexpr int NOTIFICATION_LIMIT = 64;
    static constexpr int DEFAULT_NOTIFICATION_MIN_WAIT_THRESHOLD = 10;
    static constexpr int DEFAULT_NOTIFICATION_COME_BACK_DELAY = 120;
    static constexpr int RETENTION_DAYS = 7;
    static constexpr const char* RETENTION_DATE = "RETENTION_DATE";
    static constexpr const char* DEFAULT_SOUND_NAME = "default";

    struct QueuedNotification {
        /// Seconds from the scheduling pass.
        double delay;
        std::string body;
        std::string sound;
        /// A reminder of work under way, which is dropped when it would come too soon.
        bool isWorker;
    };

    /// The first day of the come-back reminders when `daysLeft` days of the window remain: day 1 on the first
    /// pass, and 8, for none, once the window has passed or when the device's clock stands days before it.
    static int firstComeBackDay(int daysLeft);

    BaseNotificationManager();
    ~BaseNotificationManager() override;

    void pushLocalNotification(double delayAmount, const std::string& bodyText, const std::string& soundName,
                               bool canBeFreed) override;
    void startLocalNotifications() override {}
    void clearLocalNotifications() override;
    bool localNotificationsSent() const override { return _localNotificationsSent; }
    bool enabled() const override { return _enabled; }
    void setEnabled(bool enabled) override;
    bool obtainingConsent() const override;
    void destroy() override;
    void restore() override;

    void showNotificationsConsentPopup();
    extensions::notifications::NotificationContext* context() const { return _notifications.get(); }
    const std::vector<QueuedNotification>& queue() const { return _notificationsQueue; }

protected:
    void onCreated() override;

    virtual void _init();
    virtual void subscribeUrbanAirship();
    virtual void unsubscribeUrbanAirship();
    void _scheduleLocalNotification();
    virtual void _scheduleNextLocalNotification(double, const std::string&, const std::string&) {}
    void _scheduleActiveTasks();
    void _scheduleComeBackNotifications();
    int _checkPlayerDataRetention();

    std::string setting(std::string_view key) const;

    Value appData;
    std::shared_ptr<extensions::notifications::NotificationContext> _notifications;
    std::vector<QueuedNotification> _notificationsQueue;
    std::uint32_t _notificationCount = 0;
    bool _localNotificationsSent = false;
    bool _enabled = false;
    Strings _urbanAirshipTags;

private:
    /// Starts the shared window, or answers false while it is open.
    bool takeProcessingWindow();
    void onRemoteNotification(Event& event);

    Quiesce _subscribeQuiesce{this, &BaseNotificationManager::subscribeUrbanAirship, URBAN_AIRSHIP_PROCESS_DELAY};
    Quiesce _unsubscribeQuiesce{this, &BaseNotificationManager::unsubscribeUrbanAirship, URBAN_AIRSHIP_PROCESS_DELAY};
    Quiesce _destroyQuiesce{this, &BaseNotificationManager::destroy, URBAN_AIRSHIP_PROCESS_DELAY};
};

/// Fills the device's schedule with crafting and come-back reminders each time the game goes to the
/// background.
class NotificationsManagerIOS : public BaseNotificationManager {
public:
    void startLocalNotifications() override;

protected:
    void _scheduleNextLocalNotification(double dueSeconds, const std::string& body, const std::string& soundName) override;
};

/// Push only: Android schedules no local notifications.
class NotificationsManagerDROID : public BaseNotificationManager {
public:
    void startLocalNotifications() override {}
    void clearLocalNotifications() override {}
};

} // namespace mirel::nativebridge
