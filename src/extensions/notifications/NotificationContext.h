#pragma once

#include "extensions/NorvaneExtensionContext.h"

#include <optional>

namespace mirel::extensions::notifications {

class ITokenProcessor;

/// A push report for the game: a device token, or a notification with its payload.
class RemoteNotificationEvent : public Event {
public:
    static constexpr std::string_view TOKEN = "token";
    static constexpr std::string_view NOTIFICATION = "notification";

    RemoteNotificationEvent(std::string_view type, Value notificationData, std::optional<std::string> token)
        : Event(type), data(std::move(notificationData)), tokenId(std::move(token)) {}

    Value data;
    std::optional<std::string> tokenId;
};

class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;

    /// Answers the notification's game id.
    virtual std::string scheduleLocalNotification(std::int32_t dueSeconds, const std::string& body,
                                                  const std::string& soundName = {},
                                                  std::int32_t applicationIconBadgeNumber = 0,
                                                  const std::string& titleText = {}, const std::string& tickerText = {},
                                                  const std::string& gameID = {}) = 0;
    virtual void cancelAllLocalNotifications(const std::string& gameID = {}) = 0;
    virtual void setApplicationIconBadgeNumber(std::int32_t value = 0) = 0;
};

struct RemoteNotificationOptions {
    static inline const Strings defaultNotificationStyles{"alert", "badge", "sound"};

    RemoteNotificationOptions();
    std::string toString() const;

    /// The sender id of the Android registration.
    std::optional<std::string> gcmID;
    /// The notification styles that iOS asks for.
    Strings subscribeOptions = defaultNotificationStyles;
    std::shared_ptr<ITokenProcessor> tokenProcessor;
};

class IRemoteNotifications {
public:
    virtual ~IRemoteNotifications() = default;

    virtual void subscribe(std::shared_ptr<RemoteNotificationOptions> options) = 0;
    virtual void unsubscribe() = 0;
    virtual std::optional<std::string> token() const = 0;
};

/// A platform implementation: both interfaces, injected from the context's hub.
class NotificationsImplementation : public ILocalNotifications,
                                    public IRemoteNotifications,
                                    public virtual central::CentralObject {
public:
    /// Keeps `options` as the subscription's where no subscribe has given any, without subscribing.
    virtual void adoptOptions(std::shared_ptr<RemoteNotificationOptions> options) = 0;
};

/// Local notifications, the icon's badge and push subscriptions. Each operation goes to the implementation
/// of the platform: iOS, Android, or the desktop's, which stands in for a native side with timers.
class NotificationContext : public NorvaneExtensionContext, public ILocalNotifications, public IRemoteNotifications {
public:
    static constexpr const char* EXTENSION_ID = "com.norvane.extensions.notifications";

    NotificationContext();

    static central::Class describeClass();
    central::Class classDescription() const override { return describeClass(); }

    std::string scheduleLocalNotification(std::int32_t dueSeconds, const std::string& body,
                                          const std::string& soundName = {}, std::int32_t applicationIconBadgeNumber = 0,
                                          const std::string& titleText = {}, const std::string& tickerText = {},
                                          const std::string& gameID = {}) override;
    void cancelAllLocalNotifications(const std::string& gameID = {}) override;
    void setApplicationIconBadgeNumber(std::int32_t value = 0) override;
    void subscribe(std::shared_ptr<RemoteNotificationOptions> options) override;
    void unsubscribe() override;
    std::optional<std::string> token() const override;

    /// Throws without a key or a secret.
    void subscribeUrbanAirship(const std::string& appKey, const std::string& appSecret,
                               std::optional<Strings> subscribeOptions = std::nullopt,
                               std::optional<std::string> gcmID = std::nullopt,
                               std::optional<std::string> alias = std::nullopt, std::int32_t badgeNumber = -1,
                               std::optional<Strings> tags = std::nullopt,
                               std::optional<std::string> quietTimeStart = std::nullopt,
                               std::optional<std::string> quietTimeEnd = std::nullopt,
                               std::optional<std::string> timezone = std::nullopt,
                               std::optional<std::string> apiHost = std::nullopt);
    /// Ends the push subscription. A context that has not subscribed itself (the device was registered in an
    /// earlier activation, and this one's subscribe is still waiting) hands the end of the registration to a
    /// processor made from the keys, so that the push service forgets the device all the same.
    void unsubscribeUrbanAirship(const std::string& appKey, const std::string& appSecret,
                                 std::optional<std::string> apiHost = std::nullopt);

private:
    NotificationsImplementation& platform() const;
};

} // namespace mirel::extensions::notifications
