#pragma once

#include "base/Tracked.h"

#include <cstdint>
#include <optional>

namespace mirel::vexlin {

/// The server's clock, in whole seconds. It runs on the application's uptime, so the player cannot move it,
/// and a little behind (the slosh), so that the client never claims a time that the server has not reached.
class ServerTimeManager : public Tracked {
public:
    /// Guesses from the device's clock until the server has spoken.
    ServerTimeManager();

    std::int64_t curServerTime() const;

    /// Throws when the clock has been set before.
    void setServerTime(std::int64_t seconds);
    bool wasTimeSet() const { return _wasTimeSet; }
    /// How many seconds a reply's timestamp lies from the time that the server's first reply and the uptime
    /// since then give, the slosh and the cutting to whole seconds left out; none before that reply.
    std::optional<double> driftOf(double serverTimestamp) const;

private:
    void onCreated() override;
    void rebase(std::int64_t seconds);
    void updateSlosh();

    std::int64_t _base = 0;
    /// The time that set the clock, and the uptime in milliseconds when it came.
    std::int64_t _setTo = 0;
    double _setAtMs = 0;
    std::int32_t _slosh = 1;
    bool _wasTimeSet = false;
};

} // namespace mirel::vexlin
