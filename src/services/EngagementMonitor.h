#pragma once

#include "base/Instances.h"
#include "foundation/Quiesce.h"

namespace mirel::services {

/// Knows whether the player is engaged, and reports it at intervals.
class EngagementMonitor : public Tracked, public Singleton<EngagementMonitor> {
public:
    static constexpr int ENGAGEMENT_LOG_TIME_S = 100;

    bool engaged() const { return _engaged; }

    /// Wears off after the idle timeout, but only when neither of the two settings below is 0.
    void setUserEngaged();
    void setIdleTimeout(std::uint32_t seconds) { _idleTimeout = seconds; }
    void setMaxNumIdlePopups(std::uint32_t count) { _maxNumIdlePopups = count; }

private:
    friend class mirel::Factory;
    EngagementMonitor() = default;

    void onCreated() override { report(); }
    void report();
    void disengage() { _engaged = false; }

    bool _engaged = false;
    std::uint32_t _idleTimeout = 0;
    std::uint32_t _maxNumIdlePopups = 0;
    Quiesce _reportTimer{this, &EngagementMonitor::report, std::chrono::seconds(ENGAGEMENT_LOG_TIME_S)};
    Quiesce _idleTimer{this, &EngagementMonitor::disengage, 0ms};
};

} // namespace mirel::services
