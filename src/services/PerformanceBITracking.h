#pragma once

#include "base/Tracked.h"
#include "foundation/Quiesce.h"

#include <deque>
#include <vector>

namespace mirel::services {

/// Reports the frame rate and the memory in use after each of a series of intervals.
class PerformanceBITracking : public Tracked {
public:
    PerformanceBITracking();

    /// Each interval counts from the end of the one before.
    void start(const std::vector<double>& intervalsInMinutes);
    void stop();
    bool running() const { return _running; }

private:
    void beginInterval();
    void countFrame() { ++_frameCount; }
    void measure();

    double _gameStartTime;
    double _lastMeasurement = 0;
    std::deque<double> _intervals;
    Quiesce _timer{this, &PerformanceBITracking::measure, 0ms};
    int _frameCount = 0;
    bool _running = false;
};

} // namespace mirel::services
