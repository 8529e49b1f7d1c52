#pragma once

#include "extensions/notifications/NotificationContext.h"
#include "foundation/Clock.h"

namespace mirel::platform::native {
class PushSubscriber;
}

namespace mirel::extensions::notifications {

/// What the three implementations share: their injected collaborators and the last subscription.
class NotificationsBase : public NotificationsImplementation, public Tracked {
public:
    std::shared_ptr<INativeExtensionContext> context;
    std::shared_ptr<central::FormattedLogger> log;
    std::shared_ptr<central::CentralHub> hub;

    std::optional<std::string> token() const override { return _token; }
    void adoptOptions(std::shared_ptr<RemoteNotificationOptions> adopted) override {
        if (!options)
            options = std::move(adopted);
    }

protected:
    /// Hands the token to the subscription's processor; a second token during a registration waits for it.
    void registerToken(const std::string& token, bool unregister = false);
    /// Raises a copy on the context, when somebody listens there.
    void passOn(RemoteNotificationEvent& event);

    std::string logSource;
    std::shared_ptr<RemoteNotificationOptions> options;
    std::optional<std::string> _token;
};

/// iOS: local notifications by native methods, push through the runtime's subscriber.
class IOSNotifications : public NotificationsBase {
public:
    IOSNotifications();
    ~IOSNotifications() override;

    static central::Class describeClass();
    central::Class classDescription() const override { return describeClass(); }

    std::string scheduleLocalNotification(std::int32_t dueSeconds, const std::string& body, const std::string& soundName,
                                          std::int32_t badge, const std::string& titleText, const std::string& tickerText,
                                          const std::string& gameID) override;
    void cancelAllLocalNotifications(const std::string& gameID) override;
    void setApplicationIconBadgeNumber(std::int32_t value) override;
    void subscribe(std::shared_ptr<RemoteNotificationOptions> subscription) override;
    void unsubscribe() override;

private:
    platform::native::PushSubscriber& subscriber();
    void onToken(DataEvent& event);
    void onNotification(DataEvent& event);
    void onStatus(platform::StatusEvent& event);

    std::shared_ptr<platform::native::PushSubscriber> notifier;
};

/// Android: everything by native methods; the outcomes of push come as status events.
class AndroidNotifications : public NotificationsBase {
public:
    static constexpr const char* TOKEN_SUCCESS = "TOKEN_SUCCESS";
    static constexpr const char* TOKEN_FAIL = "TOKEN_FAIL";
    static constexpr const char* COMING_FROM_NOTIFICATION = "COMING_FROM_NOTIFICATION";
    static constexpr const char* UNREGISTERED = "UNREGISTERED";

    AndroidNotifications();

    static central::Class describeClass();
    central::Class classDescription() const override { return describeClass(); }

    /// Run after injection: listens for the context's status events.
    void listen();

    std::string scheduleLocalNotification(std::int32_t dueSeconds, const std::string& body, const std::string& soundName,
                                          std::int32_t badge, const std::string& titleText, const std::string& tickerText,
                                          const std::string& gameID) override;
    void cancelAllLocalNotifications(const std::string& gameID) override;
    void setApplicationIconBadgeNumber(std::int32_t) override {}
    void subscribe(std::shared_ptr<RemoteNotificationOptions> subscription) override;
    void unsubscribe() override;

private:
    void onStatus(platform::StatusEvent& event);
};

/// The desktop: timers stand in for the device's schedule, and a dummy token for push.
class DefaultNotifications : public NotificationsBase {
public:
    static constexpr const char* DUMMY_TOKEN = "desktop-dummy-token";

    DefaultNotifications();
    ~DefaultNotifications() override;

    static central::Class describeClass();
    central::Class classDescription() const override { return describeClass(); }

    std::string scheduleLocalNotification(std::int32_t dueSeconds, const std::string& body, const std::string& soundName,
                                          std::int32_t badge, const std::string& titleText, const std::string& tickerText,
                                          const std::string& gameID) override;
    void cancelAllLocalNotifications(const std::string& gameID) override;
    void setApplicationIconBadgeNumber(std::int32_t value) override;
    void subscribe(std::shared_ptr<RemoteNotificationOptions> subscription) override;
    void unsubscribe() override;
    std::optional<std::string> token() const override;

    bool subscribed = false;

private:
    std::vector<Clock::Id> _timeouts;
};

} // namespace mirel::extensions::notifications
