#pragma once

#include "base/Events.h"
#include "base/Instances.h"
#include "base/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace mirel::platform {
class ExtensionContext;
struct StatusEvent;
}

namespace mirel::extensions {

/// What a phone says of itself. The native half returns it whole, as a record of this name.
struct DeviceInfo {
    static constexpr const char* RECORD = "com.jastrel.wrenloextensions.DeviceInfo";

    /// None for a result that is no such record.
    static std::optional<DeviceInfo> fromRecord(const Value& record);

    std::string name;
    std::string systemName;
    std::string systemVersion;
    std::string model;
    std::string localizedModel;
    std::string platform;
    std::string openUdid;
    std::string mac;
    std::string carrier;
    std::string rawMac;
    std::string IMEI;
    std::string country;
    std::string language;
    std::string IOSVendorId;
    std::string encryptedIOSVendorId;
    std::string IOSAdTrackEnabled;
    std::string IOSAdId;
    std::string encryptedIOSAdId;
    std::string androidID;
    std::string odin;
    std::string deviceID;
};

class IIdentity {
public:
    virtual ~IIdentity() = default;
    virtual std::optional<DeviceInfo> getDeviceInfo() = 0;
    virtual std::string getUserId() = 0;
};

class IDevicePopup {
public:
    virtual ~IDevicePopup() = default;
    /// A native alert with one button; nothing is told when it is pressed.
    virtual void showNativePopup(const std::string& title, const std::string& message, const std::string& buttonText) = 0;
};

class IRateMe {
public:
    virtual ~IRateMe() = default;
    virtual void rateMe(const std::string& title, const std::string& message, const std::string& cancelButtonLabel,
                        const std::string& rateButtonLabel, const std::string& rateLaterButtonLabel,
                        std::int32_t timeBeforeRemindingDays, std::int32_t significantEventsUntilPrompt,
                        std::int32_t launchesUntilPrompt, std::int32_t daysUntilPrompt) = 0;
};

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual void setString(const std::string& text) = 0;
};

/// Crash reporting.
class ICrittercism {
public:
    virtual ~ICrittercism() = default;
    virtual void init(const std::string& appId) = 0;
};

/// Cross-promotion of other apps: begun with a reward, rewarded once the app is installed, ended for good.
class IXPromo {
public:
    virtual ~IXPromo() = default;
    virtual bool beginXPromo(const std::string& appScheme, const std::string& reward) = 0;
    virtual bool shouldRewardXPromo(const std::string& appScheme) = 0;
    virtual std::optional<std::string> getXPromoReward(const std::string& appScheme) = 0;
    virtual void endXPromo(const std::string& appScheme) = 0;
    virtual Strings getXPromosPendingRewards() = 0;
};

/// Whether the external media (the phone's memory card) can be used.
class MediaStatusEvent : public Event {
public:
    static constexpr std::string_view STATUS_RECEIVED = "MediaStatusEvent.StatusReceived";
    static constexpr std::string_view MOCK_STATUS_RECEIVED = "MediaStatusEvent.MockStatusReceived";

    MediaStatusEvent(std::string_view type, bool available) : Event(type), isAvailable(available) {}

    bool isAvailable;
};

/// Where the installation came from, as the store's referral tells it.
class UserAcquisitionEvent : public Event {
public:
    static constexpr std::string_view ACQUISITION_RECEIVED = "UAController.AcquisitionReceived";

    explicit UserAcquisitionEvent(std::string_view type = ACQUISITION_RECEIVED) : Event(type) {}

    Value acquisitionData = Value::map();
};

/// A referral of the install network, whose three facts read "INVALID" when the data lacks them.
class AppiaAcquisitionEvent : public UserAcquisitionEvent {
public:
    using UserAcquisitionEvent::UserAcquisitionEvent;

    std::string referrerId() const { return fact("referrerId"); }
    std::string deviceId() const { return fact("deviceId"); }
    std::string packageName() const { return fact("packageName"); }

private:
    std::string fact(const std::string& key) const;
};

/// The external media of the device, and its changes as `MediaStatusEvent`s. The context offers no accessor
/// for it: whoever needs it makes the class of the platform.
class IMediaStorage : public EventDispatcher {
public:
    virtual bool checkMediaAvailability() = 0;
    virtual std::string getExternalFilesDir() = 0;
    virtual void mockMediaAvailability() = 0;
};

/// Android's memory card, asked of the native half, which reports its changes.
class AndroidStorage : public IMediaStorage {
public:
    bool checkMediaAvailability() override;
    std::string getExternalFilesDir() override;
    /// Has the native half report the card as gone.
    void mockMediaAvailability() override;

protected:
    void onCreated() override;

private:
    void onStatus(platform::StatusEvent& status);
};

/// iOS and the desktop: always there, in the caches beside the installation, and never changing.
class IOSStorage : public IMediaStorage {
public:
    bool checkMediaAvailability() override { return true; }
    std::string getExternalFilesDir() override;
    void mockMediaAvailability() override {}
};

class StubStorage : public IOSStorage {};

/// Install referrals, reported as `AppiaAcquisitionEvent`s once `uaInitialize` has started them.
class IUserAcquisition : public EventDispatcher {
public:
    virtual void uaInitialize() = 0;
};

/// Listens on a context of its own, of the type "UA".
class UserAcquisition : public IUserAcquisition {
public:
    static constexpr const char* CONTEXT_KEY = "UA";
    static constexpr const char* APPIA_RECEIVED = "UAController.AppiaReceived";
    /// The game's package in the store, which the referral names.
    static constexpr const char* PACKAGE_NAME = "com.jastrel.mirel";

    UserAcquisition();
    ~UserAcquisition() override;

    void uaInitialize() override;

protected:
    void onCreated() override;

private:
    void onStatus(platform::StatusEvent& status);

    std::shared_ptr<platform::ExtensionContext> _context;
};

class StubUserAcquisition : public IUserAcquisition {
public:
    void uaInitialize() override {}
};

/// A 16-byte id of the desktop's identity, made from the time, the memory in use and chance.
class StubUuid {
public:
    StubUuid() { update(); }

    void update();
    /// 8-4-4-4-12 upper-case hexadecimal digits.
    const std::string& toString();
    void bytes(std::uint8_t* into) const;

private:
    std::array<std::uint8_t, 16> _bytes{};
    std::string _text;
};

/// The device services extension: device facts and identifiers, a native alert, crash reporting and a few
/// small services. Each facet takes the implementation of the platform at its first use; the desktop's never
/// calls a native side. The direct operations do nothing there, and answer false or no text.
class WrenloExtensionContext : public Tracked, public Singleton<WrenloExtensionContext> {
public:
    static constexpr const char* EXTENSION_ID = "com.jastrel.wrenloextensions";

    /// Null on the desktop.
    static platform::ExtensionContext* currentContext();

    IClipboard& clipboard();
    IDevicePopup& popup();
    IIdentity& identity();
    ICrittercism& crittercism();
    IXPromo& xpromo();
    IRateMe& rateMe();

    std::optional<std::string> getExternalFilesDir();
    void initMuteSwitch();
    void exitGame();
    void cloudRead(const std::string& source, const std::string& destination);
    void cloudWrite(const std::string& source, const std::string& destination);
    bool cloudExist(const std::string& source);
    void initHeadsetPlug();
    bool isBrowserAvailable();
    std::optional<std::string> getOpenGLInfo();
    bool audioGainFocus();
    void audioAbandonFocus();
    void setAppIsDisconnected();

    ~WrenloExtensionContext() override;

private:
    friend class mirel::Factory;
    WrenloExtensionContext();

    std::shared_ptr<platform::ExtensionContext> _context;
    std::unique_ptr<IClipboard> _clipboard;
    std::unique_ptr<IDevicePopup> _popup;
    std::unique_ptr<IIdentity> _identity;
    std::unique_ptr<ICrittercism> _crittercism;
    std::unique_ptr<IXPromo> _xpromo;
    std::unique_ptr<IRateMe> _rateMe;
};

} // namespace mirel::extensions
