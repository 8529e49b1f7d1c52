/*
 * Counts frames over a queue of intervals and reports performance whenever the timer runs out.
 * `start` fills the queue and hooks the frame callback, `beginInterval` takes the front entry and
 * sets the timer, and `measure` reports, then begins the next interval or stops.
 */
#include "services/PerformanceBITracking.h"

#include "foundation/Log.h"
#include "platform/Device.h"
#include "services/BITrack.h"

#include <cmath>

namespace mirel::services {

using platform::Time;

constexpr double BYTES_PER_MIB = 1 << 20;

// Taken at construction rather than in `start`, so `time_since_start` counts from the making of
// this object.
PerformanceBITracking::PerformanceBITracking() : _gameStartTime(Time::uptimeMs()) {}

void PerformanceBITracking::start(const std::vector<double>& intervalsInMinutes) {
    if (intervalsInMinutes.empty())
        return Log::warn("PerformanceBITracking attempted to start with null or empty array");

    _running = true;
    _intervals.assign(intervalsInMinutes.begin(), intervalsInMinutes.end());
    beginInterval();
    Clock::addEnterFrameCallBack({this, &PerformanceBITracking::countFrame});
}

void PerformanceBITracking::stop() {
    _running = false;
    _timer.stop();
    _intervals.clear();
    Clock::removeEnterFrameCallBack({this, &PerformanceBITracking::countFrame});
}

void PerformanceBITracking::beginInterval() {
    _timer.stop();
    _frameCount = 0;
    _lastMeasurement = Time::uptimeMs();

    // The queue must not be empty here; `start` and `measure` both check that first.
    const double minutes = _intervals.front();
    _intervals.pop_front();
    if (minutes < 0)
        return Log::warn("Invalid interval, must be above 0");
    // Converts to whole milliseconds, dropping any fraction: 0.5 minutes become 30000.
    _timer.resetWithTime(Millis(std::trunc(minutes * 60000)));
}

void PerformanceBITracking::measure() {
    auto& tracker = BITrack::instance();
    const double now = Time::uptimeMs();
    // Uses the time that really passed, not the interval asked for: 1800 frames in 60000 ms are 60
    // seconds and "30.00" fps.
    const double seconds = (now - _lastMeasurement) / 1000;
    const bool loadsWereTimed = tracker._totalLoadedTime > 0;
    tracker.trackIt(BITrack::Tag::PERFORMANCE,
                    {{"fps", toFixed(_frameCount / seconds, 2)},
                     {"memory_used", toFixed(platform::Device::memoryInUse() / BYTES_PER_MIB, 3)},
                     {"network_speed", loadsWereTimed ? toFixed(tracker.calcNetworkSpeed(), 2) : ""},
                     {"time_since_start", toText(now - _gameStartTime)},
                     {"loaded_bytes", tracker._totalLoadedBytes ? toText(tracker._totalLoadedBytes) : ""},
                     {"loading_time", loadsWereTimed ? toFixed(tracker._totalLoadedTime, 2) : ""}},
                    BITrack::Send::AT_ONCE);

    if (_intervals.empty())
        stop();
    else
        beginInterval();
}

} // namespace mirel::services
