#pragma once

#include "base/Tracked.h"

#include <cstdint>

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

private:
    void onCreated() override;
    void rebase(std::int64_t seconds);
    void updateSlosh();

    std::int64_t _base = 0;
    std::int32_t _slosh = 1;
    bool _wasTimeSet = false;
};

} // namespace mirel::vexlin
