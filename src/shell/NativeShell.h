#pragma once

#include "foundation/Quiesce.h"

#include <memory>

namespace mirel::display {
class KeyboardEvent;
}

namespace mirel::nativebridge {
class INotificationsManager;
}

namespace mirel::platform {
struct StatusEvent;
}

namespace mirel::shell {

/// The part of starting, suspending and resuming that every platform shares.
class NativeShell : public Tracked {
public:
    /// The package of the popups built into the application, which show before any content has loaded.
    static constexpr const char* BUILT_IN_SKINS = "com.jastrel.wrenlo.mirel.iphone.popup";

    /// Runs once the configuration is in, before the engine is made.
    virtual void init();

protected:
    virtual void onDeactivate();
    virtual void onActivate();
    /// Only the phones have such a service.
    virtual void startInstallAttribution() {}
    /// Once "retartGameSeconds" have passed, the next suspend ends the game, for a fresh start the next time it
    /// is opened. Only a phone arms it: it opens the game anew unseen, while a window minimised would vanish.
    void armRestart();

private:
    void chooseTitleScreen();
    void startSocialFeatures();
    void startSocialSdk();
    void installLoading();
    /// The back key, Escape on a desktop, that no window or mode has taken: it asks whether to leave.
    void onBackKey(display::KeyboardEvent& key);

    Quiesce _restartTimer{this, [this] { _restartDue = true; }, 0s};
    bool _restartDue = false;
};

/// The shell of a window on a desktop, which keeps the do-nothing platform managers.
class DesktopShell : public NativeShell {
public:
    /// Also attaches the host page, when the setting "hostPageUrl" names one.
    void init() override;
};

/// What the phones' shells share: measurement as they start, and the platform managers in `NativeBridge`.
class MobileShell : public NativeShell {
public:
    static constexpr Millis NOTIFICATIONS_DELAY = 1000ms;

    void init() override;

protected:
    /// The managers that go in at once.
    virtual void installManagers() = 0;
    /// A new notifications manager of the platform's kind.
    virtual std::shared_ptr<nativebridge::INotificationsManager> newNotificationsManager() const = 0;
    /// Whether the slot holds a manager of the platform's kind.
    virtual bool hasOwnNotificationsManager() const = 0;
    /// "NOTIFICATION_LOCAL_ENABLED_IOS" or "NOTIFICATION_LOCAL_ENABLED_ANDROID".
    virtual std::string_view localNotificationsConstant() const = 0;

    void onActivate() override;
    void onDeactivate() override;

private:
    void installNotifications();
    void replaceNotifications();
    void restoreNotifications();

    /// Crash reporting and audience measurement.
    void startMeasurement();
    void registerDeviceCommands();
    /// What the device's store holds, or the answer to its sheet: "confirm", "cancel" or "fail".
    std::string storeCommand(const std::string& argument);
    std::string notificationsCommand(const std::string&);
    /// The mobile analytics events that the device holds, newest last.
    std::string analyticsCommand(const std::string&);
};

/// Starts the game on an iOS device.
class IOSShell : public MobileShell {
public:
    static constexpr int FIRST_TRACKED_IOS_VERSION = 6;

protected:
    void installManagers() override;
    void onActivate() override;
    std::shared_ptr<nativebridge::INotificationsManager> newNotificationsManager() const override;
    bool hasOwnNotificationsManager() const override;
    std::string_view localNotificationsConstant() const override { return "NOTIFICATION_LOCAL_ENABLED_IOS"; }

private:
    /// The store's manager needs the player.
    void installStore();
};

/// Starts the game on an Android device.
class AndroidShell : public MobileShell {
protected:
    void installManagers() override;
    void onActivate() override;
    std::shared_ptr<nativebridge::INotificationsManager> newNotificationsManager() const override;
    bool hasOwnNotificationsManager() const override;
    std::string_view localNotificationsConstant() const override { return "NOTIFICATION_LOCAL_ENABLED_ANDROID"; }

private:
    /// The graphics description tells whether the device plays video.
    void checkVideo();
    /// The ringer and the headset, as the device services report them.
    void onDeviceStatus(platform::StatusEvent& status);
    /// Music must not burst out of the loudspeaker: both switches go off, and the settings open on them.
    void onHeadsetUnplugged();
};

} // namespace mirel::shell
