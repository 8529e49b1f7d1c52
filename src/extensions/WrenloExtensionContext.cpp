#include "extensions/WrenloExtensionContext.h"

#include "extensions/CentralLog.h"
#include "platform/Application.h"
#include "platform/DebugTrace.h"
#include "platform/Device.h"
#include "platform/ExtensionContext.h"
#include "platform/LocalStorage.h"
#include "platform/Random.h"
#include "platform/Time.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>

namespace mirel::extensions {

namespace {

// The local storage key under which NativeXPromo keeps its whole map. Changing it would lose the
// promotions already begun or completed.
constexpr const char* XPROMO_STATUS = "xpromo_status";

enum class Kind { DESKTOP, IOS, ANDROID };

Kind facetKind() {
    const std::string& manufacturer = platform::Device::instance().manufacturer;
    // Logged once for each facet, at its first use, because facet asks for the kind only while its
    // pointer is empty.
    central::Log::info("WrenloExtensionContext::getExtensionByPlatform - Manufacturer: " + manufacturer);
    if (contains(manufacturer, "iOS"))
        return Kind::IOS;
    // Whatever names neither system counts as the desktop: "Android Linux" gives ANDROID, an empty
    // text gives DESKTOP.
    return contains(manufacturer, "Android") ? Kind::ANDROID : Kind::DESKTOP;
}

/// Calls the native half; where there is none, nothing happens and the answer is null.
Value native(const std::string& method, std::initializer_list<Value> arguments = {}) {
    auto* context = WrenloExtensionContext::currentContext();
    if (!context)
        return {};
    platform::NativeArguments list;
    for (const Value& argument : arguments)
        list.emplace_back(argument);
    return context->call(method, list);
}

// Keeps "no answer" apart from an empty text: null or any other value that is not text becomes
// none, where toText would have converted it.
std::optional<std::string> textOrNone(const Value& answer) {
    return answer.isText() ? std::optional(answer.text()) : std::nullopt;
}

class NativeIdentity : public IIdentity {
public:
    // None when the native half is absent or returns something other than the expected record, so
    // callers must check before reading a field.
    std::optional<DeviceInfo> getDeviceInfo() override { return DeviceInfo::fromRecord(native("getDeviceInfo")); }
    std::string getUserId() override { return native("getUserId").toText(); }
};

class StubIdentity : public IIdentity {
public:
    std::optional<DeviceInfo> getDeviceInfo() override {
        const auto& device = platform::Device::instance();
        // Fixed values, apart from those read from the device, so identifiers such as openUdid are
        // the same on every desktop and cannot tell two machines apart.
        return DeviceInfo{.name = "Stub Device Name",
                          .systemName = device.os,
                          .systemVersion = device.runtimeVersion,
                          .model = device.manufacturer,
                          .localizedModel = device.manufacturer,
                          .platform = device.os,
                          .openUdid = "this is unique",
                          .mac = "00:00:00:00:00:00",
                          .carrier = "Stub Carrier",
                          .rawMac = "00:00:00:00:00:00",
                          .IMEI = "android id #3",
                          .country = "US",
                          .language = "en",
                          .IOSVendorId = "IOS Vendor ID",
                          .encryptedIOSVendorId = "Encrypted IOS Vendor ID",
                          .IOSAdTrackEnabled = "true",
                          .IOSAdId = "IOS Ad ID",
                          .encryptedIOSAdId = "Encrypted IOS Ad ID",
                          .androidID = "android id #1",
                          .odin = "ODIN #",
                          .deviceID = "android id #2"};
    }
    // Each call builds a new StubUuid, so the id is not stable; a caller that needs one id must
    // keep the first. The text is copied into the result before the temporary is destroyed.
    std::string getUserId() override { return StubUuid().toString(); }
};

class NativePopup : public IDevicePopup {
public:
    void showNativePopup(const std::string& title, const std::string& message, const std::string& buttonText) override {
        native("showNativePopup", {title, message, buttonText});
    }
};

class StubPopup : public IDevicePopup {
public:
    void showNativePopup(const std::string& title, const std::string& message, const std::string& buttonText) override {
        platform::debugTrace(title + ":" + message + ":" + buttonText);
    }
};

class NativeRateMe : public IRateMe {
public:
    void rateMe(const std::string& title, const std::string& message, const std::string& cancel, const std::string& rate,
                const std::string& later, std::int32_t remindDays, std::int32_t events, std::int32_t launches,
                std::int32_t days) override {
        // The order of the arguments is the contract with the native half. The last four are all
        // integers, so swapping two of them would still compile.
        native("rateMe", {title, message, cancel, rate, later, remindDays, events, launches, days});
    }
};

class StubRateMe : public IRateMe {
public:
    void rateMe(const std::string& title, const std::string& message, const std::string& cancel, const std::string& rate,
                const std::string& later, std::int32_t remindDays, std::int32_t events, std::int32_t launches,
                std::int32_t days) override {
        platform::debugTrace(fmt::format("rateMe: {},{},{},{},{},{},{},{},{}", title, message, cancel, rate, later,
                                         remindDays, events, launches, days));
    }
};

class NativeClipboard : public IClipboard {
public:
    void setString(const std::string& text) override { native("setClipboardString", {text}); }
};

class PassthroughClipboard : public IClipboard {
public:
    void setString(const std::string& text) override { platform::Application::instance().setClipboardText(text); }
};

class NativeCrittercism : public ICrittercism {
public:
    void init(const std::string& appId) override { native("initCrittercism", {appId}); }
};

class StubCrittercism : public ICrittercism {
public:
    void init(const std::string&) override {}
};

// Keeps one entry for each app scheme, holding its scheme, reward and completed flag. For example,
// beginXPromo("foo", "10") stores completed as false; shouldRewardXPromo("foo") is then true once
// the app is installed; after endXPromo("foo") it is false, and beginXPromo("foo", ...) is
// refused.
class NativeXPromo : public IXPromo {
public:
    bool beginXPromo(const std::string& appScheme, const std::string& reward) override {
        Value& entries = status();
        if (entries[appScheme]["completed"].truthy())
            return false;
        // A promotion begun but not completed is replaced, so beginning it again with another
        // reward keeps the later reward and still returns true.
        entries.set(appScheme, Value::map({{"scheme", appScheme}, {"reward", reward}, {"completed", false}}));
        save();
        return true;
    }

    bool shouldRewardXPromo(const std::string& appScheme) override {
        const Value& entry = status()[appScheme];
        if (!entry.isMap() || entry["completed"].truthy())
            return false;
        // The native half is asked last and at each call, so an app installed since the previous
        // call is noticed.
        return native("isAppInstalled", {appScheme}).truthy();
    }

    std::optional<std::string> getXPromoReward(const std::string& appScheme) override {
        const Value& entry = status()[appScheme];
        // Completion is not looked at here: the reward can still be read after endXPromo, since
        // the entry stays.
        return entry.isMap() ? std::optional(entry["reward"].toText()) : std::nullopt;
    }

    void endXPromo(const std::string& appScheme) override {
        Value& entries = status();
        // Ending a promotion that was never begun must leave no trace. A completed entry made here
        // would cause beginXPromo to refuse that scheme from then on.
        if (!entries[appScheme].isMap())
            return;
        Value entry = entries[appScheme];
        entry.set("completed", true);
        entries.set(appScheme, entry);
        save();
    }

    Strings getXPromosPendingRewards() override {
        Strings pending;
        for (const auto& [scheme, entry] : status().members()) {
            // The scheme comes from inside the entry, not from the map's key, so an entry without
            // one is skipped.
            const std::string own = entry["scheme"].toText();
            if (!entry["completed"].truthy() && !own.empty() && native("isAppInstalled", {own}).truthy())
                pending.push_back(own);
        }
        return pending;
    }

private:
    // Reads the storage at the first call and afterwards works on the copy in memory. A missing or
    // malformed record starts as an empty map, which the next save writes over what was there.
    Value& status() {
        if (!_status) {
            const auto kept = platform::LocalStorage::read(XPROMO_STATUS);
            _status = kept && kept->isMap() ? *kept : Value::map();
        }
        return *_status;
    }

    void save() {
        // The optional is dereferenced unchecked, so status() must have run first, as it has in
        // both callers. When the write fails, the change still holds in memory for this run and
        // goes out again with the next save.
        if (const auto written = platform::LocalStorage::write(XPROMO_STATUS, *_status); !written)
            central::Log::warn("The cross-promotions could not be kept: " + written.error());
    }

    std::optional<Value> _status;
};

// Serves Android as well as the desktop. Refusing every beginXPromo and reporting no pending
// rewards lets callers run the same code on each platform.
class StubXPromo : public IXPromo {
public:
    bool beginXPromo(const std::string&, const std::string&) override { return false; }
    bool shouldRewardXPromo(const std::string&) override { return false; }
    std::optional<std::string> getXPromoReward(const std::string&) override { return std::nullopt; }
    void endXPromo(const std::string&) override {}
    Strings getXPromosPendingRewards() override { return {}; }
};

/// The facet of the platform: desktop, iOS, Android.
template <class Interface, class Desktop, class IOS, class Android>
Interface& facet(std::unique_ptr<Interface>& held) {
    // The choice is made once and lives as long as the pointer, so references handed out earlier
    // stay valid. Callers name the implementations in the order desktop, iOS, Android.
    if (!held) {
        switch (facetKind()) {
        case Kind::DESKTOP:
            held = std::make_unique<Desktop>();
            break;
        case Kind::IOS:
            held = std::make_unique<IOS>();
            break;
        case Kind::ANDROID:
            held = std::make_unique<Android>();
            break;
        }
    }
    return *held;
}

// Writes sizeof(T) bytes, for which the caller must have room, with the most significant first on
// any machine: the 32-bit value 0x12345678 becomes 12 34 56 78.
template <class T>
void writeBigEndian(std::uint8_t* into, T value) {
    auto bits = std::bit_cast<std::array<std::uint8_t, sizeof(T)>>(value);
    if constexpr (std::endian::native == std::endian::little)
        std::ranges::reverse(bits);
    std::ranges::copy(bits, into);
}

} // namespace

std::string AppiaAcquisitionEvent::fact(const std::string& key) const {
    const Value& value = acquisitionData[key];
    // Only a null value reads "INVALID"; an empty text that was set is returned as it is.
    return value.isNull() ? "INVALID" : value.toText();
}

bool AndroidStorage::checkMediaAvailability() {
    return native("checkMediaAvailability").truthy();
}

std::string AndroidStorage::getExternalFilesDir() {
    return native("getExternalFilesDir").toText();
}

void AndroidStorage::mockMediaAvailability() {
    native("mockMediaAvailability");
}

void AndroidStorage::onCreated() {
    // Without a context nothing is registered, so no media events are ever dispatched.
    if (auto* context = WrenloExtensionContext::currentContext())
        context->addEventListener(platform::StatusEvent::STATUS, this, &AndroidStorage::onStatus);
}

void AndroidStorage::onStatus(platform::StatusEvent& status) {
    central::Log::debug("AndroidStorage::_onStatus > got status event code:" + status.code + "; level:" +
                        status.level);
    // For a real change the status only prompts a fresh query, and the event carries that answer.
    // The mock status skips the query and reports the media as unavailable, whatever the card's
    // true state. Other codes are only logged.
    if (status.code == MediaStatusEvent::STATUS_RECEIVED)
        dispatchEvent(MediaStatusEvent(MediaStatusEvent::STATUS_RECEIVED, checkMediaAvailability()));
    else if (status.code == MediaStatusEvent::MOCK_STATUS_RECEIVED)
        dispatchEvent(MediaStatusEvent(MediaStatusEvent::MOCK_STATUS_RECEIVED, false));
}

std::string IOSStorage::getExternalFilesDir() {
    // The path steps up from the application's folder: "/x/Game.app" gives
    // "/x/Game.app/../Library/Caches", which is "/x/Library/Caches".
    return platform::Application::instance().folder() + "/../Library/Caches";
}

// The context may be null, which is not an error here: onCreated and uaInitialize then do nothing,
// and no referral is reported.
UserAcquisition::UserAcquisition()
    : _context(platform::ExtensionContext::createExtensionContext(WrenloExtensionContext::EXTENSION_ID,
                                                                  std::string(CONTEXT_KEY))) {}

UserAcquisition::~UserAcquisition() = default;

void UserAcquisition::onCreated() {
    if (_context)
        _context->addEventListener(platform::StatusEvent::STATUS, this, &UserAcquisition::onStatus);
}

void UserAcquisition::uaInitialize() {
    if (_context)
        _context->call("uaInitialize");
}

void UserAcquisition::onStatus(platform::StatusEvent& status) {
    if (status.code != APPIA_RECEIVED)
        return;
    AppiaAcquisitionEvent acquisition;
    acquisition.acquisitionData.set("referrerId", status.level);
    // Without device information the key is left unset, so the event's deviceId() reads "INVALID".
    if (const auto info = WrenloExtensionContext::instance().identity().getDeviceInfo())
        acquisition.acquisitionData.set("deviceId", info->openUdid);
    acquisition.acquisitionData.set("packageName", PACKAGE_NAME);
    dispatchEvent(acquisition);
}

std::optional<DeviceInfo> DeviceInfo::fromRecord(const Value& record) {
    const auto* fields = platform::nativeRecordFields(record, RECORD);
    // The fields are matched by position, so a record of any other length is refused whole rather
    // than read with its values shifted.
    if (!fields || fields->size() != 21)
        return std::nullopt;
    const auto text = [&](std::size_t index) { return (*fields)[index].toText(); };
    // The indices follow the order in which DeviceInfo declares its members: 0 is name, 6 is
    // openUdid, 20 is deviceID. All are strings, so reordering the members would silently mix up
    // the values.
    return DeviceInfo{text(0),  text(1),  text(2),  text(3),  text(4),  text(5),  text(6),
                      text(7),  text(8),  text(9),  text(10), text(11), text(12), text(13),
                      text(14), text(15), text(16), text(17), text(18), text(19), text(20)};
}

void StubUuid::update() {
    const auto t = static_cast<std::uint32_t>(toUint(platform::Time::epochMs()));
    // The first two writes fill bytes 0 to 3 and 4 to 7. The third starts at 8 and may be at most
    // eight bytes wide, because the array ends at 16.
    writeBigEndian(&_bytes[0], static_cast<std::uint32_t>(platform::Device::memoryInUse()) ^ t);
    writeBigEndian(&_bytes[4], static_cast<std::int32_t>(toInt(platform::Time::uptimeMs())) ^ static_cast<std::int32_t>(t));
    writeBigEndian(&_bytes[8], platform::Random::next() * t);
    // An empty text tells toString to format again; without this it would go on returning the id
    // of the former bytes.
    _text.clear();
}

const std::string& StubUuid::toString() {
    if (_text.empty()) {
        for (std::size_t index = 0; index < _bytes.size(); ++index) {
            // Each byte gives two digits, so dashes before bytes 4, 6, 8 and 10 fall after 8, 12,
            // 16 and 20 digits.
            if (index == 4 || index == 6 || index == 8 || index == 10)
                _text += '-';
            _text += fmt::format("{:02X}", _bytes[index]);
        }
    }
    return _text;
}

void StubUuid::bytes(std::uint8_t* into) const {
    // Copies all 16 bytes; the caller must provide that much room.
    std::ranges::copy(_bytes, into);
}

// A missing extension is tolerated: the pointer stays null, and native checks it at each call.
WrenloExtensionContext::WrenloExtensionContext()
    : _context(platform::ExtensionContext::createExtensionContext(EXTENSION_ID)) {}

WrenloExtensionContext::~WrenloExtensionContext() = default;

platform::ExtensionContext* WrenloExtensionContext::currentContext() {
    return instance()._context.get();
}

IClipboard& WrenloExtensionContext::clipboard() {
    // The desktop needs no native half here, because the application object can set the clipboard
    // itself.
    return facet<IClipboard, PassthroughClipboard, NativeClipboard, NativeClipboard>(_clipboard);
}

IDevicePopup& WrenloExtensionContext::popup() {
    return facet<IDevicePopup, StubPopup, NativePopup, NativePopup>(_popup);
}

IIdentity& WrenloExtensionContext::identity() {
    return facet<IIdentity, StubIdentity, NativeIdentity, NativeIdentity>(_identity);
}

ICrittercism& WrenloExtensionContext::crittercism() {
    return facet<ICrittercism, StubCrittercism, NativeCrittercism, NativeCrittercism>(_crittercism);
}

IXPromo& WrenloExtensionContext::xpromo() {
    // Only iOS gets the working version; Android shares the stub with the desktop.
    return facet<IXPromo, StubXPromo, NativeXPromo, StubXPromo>(_xpromo);
}

IRateMe& WrenloExtensionContext::rateMe() {
    // As with cross-promotion, Android takes the stub, so the prompt there is only a debug trace.
    return facet<IRateMe, StubRateMe, NativeRateMe, StubRateMe>(_rateMe);
}

std::optional<std::string> WrenloExtensionContext::getExternalFilesDir() {
    // Asks the same native method as AndroidStorage::getExternalFilesDir, but a missing answer
    // stays none instead of being turned into text.
    return textOrNone(native("getExternalFilesDir"));
}

void WrenloExtensionContext::initMuteSwitch() {
    native("initMuteSwitch");
}

void WrenloExtensionContext::exitGame() {
    native("exitGame");
}

void WrenloExtensionContext::cloudRead(const std::string& source, const std::string& destination) {
    native("cloudRead", {source, destination});
}

void WrenloExtensionContext::cloudWrite(const std::string& source, const std::string& destination) {
    native("cloudWrite", {source, destination});
}

bool WrenloExtensionContext::cloudExist(const std::string& source) {
    // False can mean that the file is absent or that there is no native half to ask.
    return native("cloudExist", {source}).truthy();
}

void WrenloExtensionContext::initHeadsetPlug() {
    native("initHeadsetPlug");
}

bool WrenloExtensionContext::isBrowserAvailable() {
    return native("isBrowserAvailable").truthy();
}

std::optional<std::string> WrenloExtensionContext::getOpenGLInfo() {
    return textOrNone(native("getOpenGLInfo"));
}

bool WrenloExtensionContext::audioGainFocus() {
    // Also false when there is no native half, so a caller cannot take false as proof that focus
    // was refused.
    return native("audioGainFocus").truthy();
}

void WrenloExtensionContext::audioAbandonFocus() {
    native("audioAbandonFocus");
}

void WrenloExtensionContext::setAppIsDisconnected() {
    // The native method's name lacks the "App" of this one; the text must match what the native
    // half expects.
    native("setIsDisconnected");
}

} // namespace mirel::extensions
