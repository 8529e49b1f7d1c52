#include "services/BITrack.h"

#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "loading/WebLoader.h"
#include "shell/FrontController.h"

#include <fmt/format.h>

namespace mirel::services {

namespace {

/// In the order of `BITrack::Tag`.
constexpr const char* TAG_TEXTS[] = {
    "error",  "game_action", "pageview", "popup",     "step_timing", "user_stat_change",     "performance",
    "system", "money",       "geo",      "user_info", "device_info", "network_mapping_info",
};

constexpr std::uint32_t TOLERATED_FLUSH_MISSES = 3;

} // namespace

std::string BITrack::biBaseURL() {
    const auto& properties = shell::Properties::instance();
    const std::string host = properties.setting("biUrl");
    return (host.empty() ? properties.setting("serverUrl") : host) + "/flash_log?";
}

void BITrack::initialize(const std::string& userID, const std::string& appString,
                         const std::string& networkID, const std::string& appVersion,
                         std::uint32_t flushInterval, const std::string& viewNetworkID,
                         const std::string& language) {
    if (initialized())
        return Log::warn("BITrack already initialized, new parameters do not take effect");
    if (userID.empty())
        Log::error("invalidate userID");
    if (appString.empty())
        Log::error("invalidate appString");

    const std::string& viewNetwork = viewNetworkID.empty() ? networkID : viewNetworkID;
    _header = NameValuesContainer{{"app", appString},
                                  {"user_id", userID},
                                  {"network", networkID},
                                  {"view_network", viewNetwork},
                                  {"lang", language}};
    _flushInterval = flushInterval;
    _flushTimer.emplace(this, &BITrack::flush, Millis(flushInterval));
    _flushTimer->reset();
    Log::info(fmt::format(
        "BiTrack ver {} on App: {} ver: {} for user: {} flushInterval: {} viewNetwork: {} lang:{}",
        BiTrack_VERSION, appString, appVersion, userID, flushInterval, viewNetwork, language));
}

void BITrack::trackIt(Tag tag, const NameValuesContainer& payload, Send when) {
    const EpochMs serverTime = shell::FrontController::instance().getZeroTime() + platform::Time::uptimeMs();
    NameValuesContainer event{{"tag", TAG_TEXTS[static_cast<int>(tag)]}, {"timestamp", toText(serverTime)}};
    event.addNVC(payload);
    _queue.push_back(std::move(event));
    if (when == Send::AT_ONCE)
        flush();
}

void BITrack::flush() {
    if (!initialized()) {
        if (++_flushMisses > TOLERATED_FLUSH_MISSES)
            Log::error(
                fmt::format("BIBuffer does not have header information flush misses: {}", _flushMisses));
        return;
    }

    auto events = std::exchange(_queue, {});
    for (auto event = events.rbegin(); event != events.rend(); ++event)
        send(std::move(*event));
    _flushTimer->reset();
}

void BITrack::send(NameValuesContainer event) {
    event.addNVC(*_header);
    const std::string address = biBaseURL() + event.toURL();
    create<loading::WebLoader>(platform::HttpRequest(address));
    sendCallback(address);
}

void BITrack::updateNetworkSpeed(std::uint32_t bytes, double milliseconds) {
    if (bytes == 0)
        return;
    _totalLoadedBytes += bytes;
    _totalLoadedTime += milliseconds;
}

double BITrack::calcNetworkSpeed() const {
    return _totalLoadedBytes / _totalLoadedTime * 1000 / 1024;
}

} // namespace mirel::services
