#pragma once

#include "base/Events.h"
#include "base/Instances.h"
#include "foundation/Quiesce.h"

namespace mirel::services {

/// Counts the whole minutes since the player last pressed anywhere.
class PlayerIdleMonitor : public Tracked, public Singleton<PlayerIdleMonitor> {
public:
    void init(EventDispatcher& stage);
    void destroy();

    /// Counted on from the scalar "IDLE_MINUTES", which is left as it is.
    double idleMinutes() const;

private:
    friend class mirel::Factory;
    PlayerIdleMonitor() = default;

    void onTick();
    void onPress();

    Weak<EventDispatcher> _stage;
    Quiesce _tick{this, &PlayerIdleMonitor::onTick, std::chrono::minutes(1)};
    int _ticks = 0;
};

} // namespace mirel::services
