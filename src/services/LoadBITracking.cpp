/*
 * Times loading steps and reports them, along with a description of the device, through the shared
 * `BITrack`. A start call stores the uptime under a key in the tracker's `_startTimes` and sends
 * an event. The matching end call takes that entry out, hands the bytes and milliseconds to the
 * tracker's network speed and sends a second event with the elapsed time. Both calls must be given
 * the same action or step label, because the key is built from it.
 */
#include "services/LoadBITracking.h"

#include "extensions/WrenloExtensionContext.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "platform/Device.h"
#include "services/BITrack.h"

namespace mirel::services {

using platform::Time;

namespace {

const char* const ASSET_LOADING = "assetLoading";

/// What the device services know of the device, over what the runtime does.
extensions::DeviceInfo describeDevice() {
    // These values are returned unchanged off iOS and Android, and also when the extension gives
    // no information. The manufacturer then serves as both model and platform, and four of the ids
    // hold the text "NULL" rather than being empty.
    const auto& device = platform::Device::instance();
    extensions::DeviceInfo description{.systemVersion = device.os,
                                       .model = device.manufacturer,
                                       .platform = device.manufacturer,
                                       .openUdid = "NULL",
                                       .IMEI = "NULL",
                                       .androidID = "NULL",
                                       .odin = "NULL"};
    if (!device.isIOS() && !device.isAndroid())
        return description;
    const auto info = extensions::WrenloExtensionContext::instance().identity().getDeviceInfo();
    if (!info)
        return description;

    description.platform = info->platform;
    description.model = info->model;
    description.systemVersion = info->systemVersion;
    // Each platform fills in its own ids only: on iOS the "NULL" texts set above remain, and on
    // Android the two encrypted iOS ids keep their defaults.
    if (device.isIOS()) {
        description.encryptedIOSVendorId = info->encryptedIOSVendorId;
        description.encryptedIOSAdId = info->encryptedIOSAdId;
    } else {
        description.IMEI = info->IMEI;
        description.androidID = info->androidID;
        description.odin = info->odin;
        description.openUdid = info->openUdid;
    }
    return description;
}

} // namespace

void LoadBITracking::trackDataLoadingStart(const std::string& action) {
    // The clock starts before the event goes out, so the time spent sending it counts towards the
    // step.
    startTiming(action);
    trackStepTiming("start", action);
}

void LoadBITracking::trackDataLoadingEnd(const std::string& action, std::uint32_t bytesLoaded) {
    // Without a matching start the "end" event is still sent, but with an empty time.
    trackStepTiming("end", action, endTiming(action, bytesLoaded));
}

void LoadBITracking::trackAssetLoadingStart(const std::string& stepLabel) {
    // Key and reported location differ: the label "Map" is timed under "assetLoadingMap" and
    // reported as "assetLoading_Map_start". An empty label gives "assetLoading" and
    // "assetLoading__start".
    startTiming(ASSET_LOADING + stepLabel);
    trackStepTiming(ASSET_LOADING + ("_" + stepLabel) + "_start");
}

void LoadBITracking::trackAssetLoadingEnd(std::uint32_t bytesLoaded, const std::string& stepLabel) {
    const double elapsed = endTiming(ASSET_LOADING + stepLabel, bytesLoaded);
    trackStepTiming(ASSET_LOADING + ("_" + stepLabel) + "_end", {}, elapsed);
}

void LoadBITracking::trackPageLoadStep(const std::string& location) {
    trackStepTiming(location);
}

void LoadBITracking::trackSystem() {
    const auto& runtime = platform::Device::instance();
    const auto device = describeDevice();
    BITrack::instance().trackIt(BITrack::Tag::DEVICE_INFO,
                                {{"app_version", shell::Properties::instance().version},
                                 {"machine", device.platform},
                                 {"model", device.model},
                                 {"os_version", device.systemVersion},
                                 {"player_type", runtime.playerType},
                                 {"fp_version", runtime.runtimeVersion},
                                 {"m_token", "NULL"},
                                 {"ios_vendor_id", device.encryptedIOSVendorId},
                                 {"ios_advertising_id", device.encryptedIOSAdId},
                                 {"device_id", device.androidID},
                                 {"imei", device.IMEI},
                                 {"odin", device.odin},
                                 {"Open_UDID", device.openUdid}});
}

void LoadBITracking::startTiming(const std::string& key) {
    // `second` is false when the key was already there, and by then the new time has replaced the
    // old. With starts at 1000 and 4000 and an end at 5000, the error is logged and the step
    // counts as 1000 ms. Data and asset timings share this map, so their keys must not coincide.
    if (!BITrack::instance()._startTimes.insert_or_assign(key, Time::uptimeMs()).second)
        Log::error("Timing as already started for " + key);
}

double LoadBITracking::endTiming(const std::string& key, std::uint32_t bytesLoaded) {
    auto& tracker = BITrack::instance();
    // Taking the entry out lets the key be started again without an error, and makes a second end
    // for it return NaN and leave the network speed alone.
    const auto timing = tracker._startTimes.extract(key);
    if (!timing) {
        Log::error("Key does not exists");
        return NOT_A_NUMBER;
    }
    const double elapsed = Time::uptimeMs() - timing.mapped();
    tracker.updateNetworkSpeed(bytesLoaded, elapsed);
    return elapsed;
}

void LoadBITracking::trackStepTiming(const std::string& location, const std::string& action, double elapsed) {
    // NaN compares false with 0, so an unknown time becomes an empty text, just like the default
    // of 0 that start events and page steps pass.
    BITrack::instance().trackIt(BITrack::Tag::STEP_TIMING,
                                {{"context", "page_load"},
                                 {"location", location},
                                 {"action", action},
                                 {"elapsed_time_ms", elapsed > 0 ? toText(elapsed) : ""}},
                                BITrack::Send::AT_ONCE);
}

} // namespace mirel::services
