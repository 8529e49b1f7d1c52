/*
 * Derives the server's time from the application's uptime plus a base, so that only the base
 * changes when a time arrives. The constructor sets a provisional base, setServerTime() replaces
 * it, and updateSlosh() shifts it once the model has its constants. driftOf() measures against the
 * unshifted time that rebase() keeps.
 */
#include "core/vexlin/ServerTimeManager.h"

#include "foundation/Log.h"
#include "model/Model.h"
#include "platform/Time.h"

#include <fmt/format.h>

namespace mirel::vexlin {

using model::Model;
using platform::Time;

constexpr int PROVISIONAL_LAG_S = 60;

ServerTimeManager::ServerTimeManager() {
    rebase(toInt64(Time::epochMs() / 1000) - PROVISIONAL_LAG_S);
}

void ServerTimeManager::onCreated() {
    if (Model::instance().ready())
        updateSlosh();
    else
        Model::instance().once(Model::COMPLETE, this, &ServerTimeManager::updateSlosh);
}

std::int64_t ServerTimeManager::curServerTime() const {
    return _base + toInt64(Time::uptimeMs() / 1000);
}

void ServerTimeManager::setServerTime(std::int64_t seconds) {
    if (_wasTimeSet)
        Log::error("Server time must not be adjusted!", true);
    rebase(seconds);
    _wasTimeSet = true;
}

std::optional<double> ServerTimeManager::driftOf(double serverTimestamp) const {
    if (!_wasTimeSet)
        return std::nullopt;
    return serverTimestamp - (double(_setTo) + (Time::uptimeMs() - _setAtMs) / 1000);
}

void ServerTimeManager::rebase(std::int64_t seconds) {
    _setTo = seconds;
    _setAtMs = Time::uptimeMs();
    // Set to 1000 at an uptime of 20,000 ms with a slosh of 1, the base is 979; at 25,000 ms
    // curServerTime() then gives 1004.
    _base = toInt64(seconds - Time::uptimeMs() / 1000 - _slosh);
    Log::info(
        fmt::format("Setting serverTime:  platformTime: {}, serverTime: {}", toText(Time::epochMs()), _base));
}

void ServerTimeManager::updateSlosh() {
    const auto* constant = Model::instance().constantCodec().find("SLOSH_TIME_SECONDS");
    if (!constant)
        return;
    // The old slosh is given back before the new one is taken: from 1 to 3, a base of 979 becomes
    // 980 and then 977.
    _base += _slosh;
    _slosh = toInt(constant->string);
    _base -= _slosh;
}

} // namespace mirel::vexlin
