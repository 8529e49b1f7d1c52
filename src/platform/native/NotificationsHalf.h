#pragma once

#include "platform/ExtensionContext.h"
#include "platform/Timer.h"

namespace mirel::display {
class Sprite;
}

namespace mirel::platform::native {

/// A local notification that the device holds, to show at its time.
struct ScheduledNotification {
    /// Milliseconds since 1970.
    double due = 0;
    std::string body;
    std::string soundName;
    int badgeNumber = 0;
    std::string title;
    std::string gameID;
};

/// The native half of the notifications extension, and the device's push subscription. The device token is
/// made once for each installation and kept in the data folder.
///
/// Android reports by status: "TOKEN_SUCCESS" (level: {"registrationId", "apmid"}), "TOKEN_FAIL",
/// "UNREGISTERED" (level: the token) and "COMING_FROM_NOTIFICATION" (level: the opened notification's
/// parameters). iOS pushes through `PushSubscriber`.
class NotificationsHalf : public NativeExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.norvane.extensions.notifications";

    /// In the order they are due.
    std::vector<ScheduledNotification> scheduled() const;
    int badgeNumber = 0;
    /// Whether the device is registered for push.
    bool registered = false;

    static constexpr const char* BANNER_NAME = "deviceNotification";

    /// The player taps the first notification that is due, or the first one there is; the game opens.
    /// Answers false when there is none. While the game is in the background the device shows the first
    /// notification that is due as a banner over it, and a tap on the banner opens it so.
    bool openNotification();

    /// The device's push token: 64 hexadecimal digits on iOS, a registration id and an id on Android.
    static std::string deviceToken();
    static std::string androidRegistration();

protected:
    NativeMethods methods() override;

private:
    Value scheduleLocalNotification(ExtensionContext&, const NativeArguments& arguments);
    Value cancelAllLocalNotifications(ExtensionContext&, const NativeArguments& arguments);
    Value setApplicationIconBadgeNumber(ExtensionContext&, const NativeArguments& arguments);
    Value registerPush(ExtensionContext& context, const NativeArguments&);
    Value unregisterPush(ExtensionContext& context, const NativeArguments&);

    /// Shows or takes away the banner of a delivered notification.
    void watch();
    void showBanner(const ScheduledNotification& notification);
    void hideBanner();

    std::vector<ScheduledNotification> _scheduled;
    Timer _watch{{this, &NotificationsHalf::watch}, Millis(1000)};
    std::shared_ptr<display::Sprite> _banner;
};

/// The runtime's push subscriber of iOS. It reports by events: "token" (a `DataEvent` with the token),
/// "notification" (its payload) and "status" (`StatusEvent`), each on a later frame.
class PushSubscriber : public EventDispatcher {
public:
    static constexpr std::string_view TOKEN = "token";
    static constexpr std::string_view NOTIFICATION = "notification";

    /// Styles such as "alert", "badge" and "sound".
    void subscribe(const Strings& styles);
    void unsubscribe();
    bool subscribed() const { return _subscribed; }

    /// Delivers a push notification to every subscriber of this device.
    static bool deliver(const Value& payload);

    ~PushSubscriber() override;

protected:
    void onCreated() override;

private:
    bool _subscribed = false;
};

} // namespace mirel::platform::native
