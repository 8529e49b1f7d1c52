/*
 * Answers the game's calls to its device services extension, mostly with fixed values and with
 * state kept in the object. `methods` builds the table of calls for the ordinary contexts, while a
 * context of the type "UA" gets a table with the one call for install referrals. Calls come in
 * through those tables; what happens to the device goes back as status events through
 * `reportToDevice`. The identifiers are all cut from one notification token. One alert is held at
 * a time, and opening another closes it first.
 */
#include "platform/native/DeviceServicesHalf.h"

#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/display/Display.h"
#include "platform/native/DeviceLook.h"
#include "platform/native/NotificationsHalf.h"

#include <fmt/format.h>

namespace mirel::platform::native {

using namespace display;

namespace {

// The value is fixed when the table is built, so this suits answers that do not change. A call
// that reads changing state needs a lambda of its own, as `checkMediaAvailability` has.
NativeMethod answer(Value value) {
    return [value = std::move(value)](ExtensionContext&, const NativeArguments&) { return value; };
}

} // namespace

std::optional<NativeMethods> DeviceServicesHalf::methodsFor(const std::optional<std::string>& contextType) {
    // A context without a type is an empty optional, which equals no text, so it goes on to the
    // base class.
    if (contextType == "UA")
        return NativeMethods{{"uaInitialize", bind(&DeviceServicesHalf::uaInitialize)}};
    return NativeExtension::methodsFor(contextType);
}

NativeMethods DeviceServicesHalf::methods() {
    // Makes a call that sets one flag of the half to a fixed value. The weak reference lets the
    // table outlive the half: the call then changes nothing and still answers true.
    const auto flag = [this](bool DeviceServicesHalf::*member, bool value) {
        return [half = Weak<DeviceServicesHalf>(this), member, value](ExtensionContext&, const NativeArguments&) {
            if (half)
                half.get()->*member = value;
            return Value(true);
        };
    };
    return {
        {"getDeviceInfo", bind(&DeviceServicesHalf::getDeviceInfo)},
        {"getUserId", [](auto&, const auto&) { return Value(NotificationsHalf::deviceToken().substr(0, 32)); }},
        {"showNativePopup", bind(&DeviceServicesHalf::showNativePopup)},
        {"rateMe", answer({})},
        {"setClipboardString",
         [half = Weak<DeviceServicesHalf>(this)](auto&, const NativeArguments& arguments) {
             if (half)
                 half->clipboard = nativeValue(arguments, 0).toText();
             return Value();
         }},
        {"initCrittercism",
         [half = Weak<DeviceServicesHalf>(this)](auto&, const NativeArguments& arguments) {
             if (half)
                 half->crashReportingId = nativeValue(arguments, 0).toText();
             return Value();
         }},
        {"isAppInstalled", answer(false)},
        {"getExternalFilesDir", answer(Application::instance().folder() + "/../Library/Caches")},
        {"checkMediaAvailability", [half = Weak<DeviceServicesHalf>(this)](auto&, const auto&) {
             return Value(half && half->_mediaAvailable);
         }},
        {"mockMediaAvailability",
         [](ExtensionContext& context, const auto&) {
             context.dispatchStatusEventAsync("MediaStatusEvent.MockStatusReceived", "");
             return Value();
         }},
        {"initMuteSwitch", flag(&DeviceServicesHalf::muteSwitchWatched, true)},
        {"initHeadsetPlug", flag(&DeviceServicesHalf::headsetWatched, true)},
        {"exitGame",
         [](auto&, const auto&) {
             Application::instance().exit();
             return Value();
         }},
        {"cloudRead", answer({})},
        {"cloudWrite", answer({})},
        {"cloudExist", answer(false)},
        {"isBrowserAvailable", answer(true)},
        {"getOpenGLInfo", [](auto&, const auto&) {
             return Value("OpenGL ES 3.0 Mirel|" + Device::instance().manufacturer);
         }},
        {"audioGainFocus", flag(&DeviceServicesHalf::hasAudioFocus, true)},
        {"audioAbandonFocus", flag(&DeviceServicesHalf::hasAudioFocus, false)},
        {"setIsDisconnected", answer({})},
    };
}

void DeviceServicesHalf::reportToDevice(const std::string& code, const std::string& level) {
    for (ExtensionContext* context : openContexts()) {
        // An empty type also differs from "UA", so contexts opened without one are told.
        if (context->contextType() != "UA")
            context->dispatchStatusEventAsync(code, level);
    }
}

void DeviceServicesHalf::setMediaAvailable(bool available) {
    // The new value is stored before the event goes out, because the event carries no state and a
    // game that asks `checkMediaAvailability` in reply must read the new one. Setting the value it
    // already has reports nothing.
    if (std::exchange(_mediaAvailable, available) != available)
        reportToDevice("MediaStatusEvent.StatusReceived");
}

void DeviceServicesHalf::unplugHeadset() {
    if (headsetWatched)
        reportToDevice("Action.HeadsetUnplugReceived", "true");
}

void DeviceServicesHalf::setRinger(bool soundOn) {
    reportToDevice("AudioManager.RingerModeReceived", soundOn ? "true" : "false");
}

Value DeviceServicesHalf::uaInitialize(ExtensionContext& context, const NativeArguments&) {
    // The referral is told only here and only to the calling context, so `referrerId` must be set
    // before the game makes this call.
    if (!referrerId.empty())
        context.dispatchStatusEventAsync("UAController.AppiaReceived", referrerId);
    return {};
}

Value DeviceServicesHalf::getDeviceInfo(ExtensionContext&, const NativeArguments&) {
    const auto& device = Device::instance();
    // The cuts below reach up to character 64 of the token (48 + 16), and `substr` throws when its
    // start lies past the end, so a shorter token format would break this record.
    const std::string token = NotificationsHalf::deviceToken();
    const bool isIOS = device.isIOS();
    const std::string model = isIOS ? "Mirel Tablet (iOS)" : "Mirel Tablet (Android)";
    // Groups the first 32 characters as 8-4-4-4-12: "0123456789abcdef0123456789abcdef" gives
    // "01234567-89ab-cdef-0123-456789abcdef". `getUserId` returns the same 32 without the dashes.
    const std::string uuid = fmt::format("{}-{}-{}-{}-{}", token.substr(0, 8), token.substr(8, 4), token.substr(12, 4),
                                         token.substr(16, 4), token.substr(20, 12));
    // The values go by position, so one that belongs to the other platform is left as an empty
    // text, not dropped, which would shift those after it. A language "de_DE" gives the country
    // "DE" and the language "de"; a bare "de" is too short for a country and takes "US".
    return nativeRecord("com.jastrel.wrenloextensions.DeviceInfo",
                        {"Mirel tablet", isIOS ? "iOS" : "Android", after(device.os, isIOS ? "iOS " : "Android "),
                         model, model, isIOS ? "MirelTablet1,1" : "mirel_tablet", token.substr(0, 40),
                         "02:00:00:00:00:00", "Stand-in Mobile", "020000000000", isIOS ? "" : "35" + token.substr(40, 13),
                         device.language.size() >= 5 ? device.language.substr(3, 2) : "US", device.language.substr(0, 2),
                         isIOS ? uuid : "", isIOS ? "enc:" + token.substr(32, 32) : "", isIOS ? "true" : "",
                         isIOS ? uuid : "", isIOS ? "enc:" + token.substr(0, 32) : "", isIOS ? "" : token.substr(0, 16),
                         isIOS ? "" : token.substr(16, 40), isIOS ? "" : token.substr(48, 16)});
}

Value DeviceServicesHalf::showNativePopup(ExtensionContext&, const NativeArguments& arguments) {
    closeAlert();
    // Kept as the game gave it, while the alert shows it as `look::words` translates it.
    alertTitle = nativeValue(arguments, 0).toText();
    _alert = look::alert(ALERT_NAME, alertTitle, nativeValue(arguments, 1).toText(),
                         nativeValue(arguments, 2).toText());
    _alert->require("panel.ok_btn").addEventListener(MouseEvent::CLICK, this, [this] { closeAlert(); });
    Stage::instance().addChild(_alert);
    return {};
}

bool DeviceServicesHalf::closeAlert() {
    if (!_alert)
        return false;
    _alert->removeFromParent();
    // The click that closes the alert comes from a button inside it, so the sprite has to live
    // until the frame ends and not die under its own handler.
    releaseAtFrameEnd(std::move(_alert));
    alertTitle.clear();
    return true;
}

} // namespace mirel::platform::native
