#pragma once

#include "base/Instances.h"
#include "base/Numbers.h"

#include <chrono>
#include <optional>

namespace mirel {

/// A length of time; any chrono duration converts to it, so callers write `500ms` or `Millis(delay)`.
using Millis = std::chrono::duration<double, std::milli>;
using namespace std::chrono_literals;

} // namespace mirel

namespace mirel::platform {

/// The device's two clocks. Tests and the driver stop them and move them by hand.
class Time : public Singleton<Time> {
public:
    /// Whole milliseconds since the program started. It never goes back.
    static double uptimeMs();
    /// How long the player has waited since the program was launched: the time before the game's clock
    /// started included, and without the time that the clock was moved ahead of it, as while a load hurries
    /// its frames. On a stopped clock the uptime.
    static double waitedMs();

    /// The wall clock in whole milliseconds. Players can set it to anything.
    static EpochMs epochMs();

    /// From here on the wall clock stands at `epoch`, and both clocks move only by `advance`.
    static void stopAt(EpochMs epoch);
    static bool isStopped();
    static void advance(Millis duration);

private:
    friend class mirel::Factory;
    Time() = default;

    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
    std::optional<EpochMs> _stoppedEpochAtStart;
    double _advancedMs = 0;
};

/// A moment as a calendar shows it. Out of range fields carry over: month 0 is December of the year before.
struct CalendarTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    /// 0 is Sunday. This and `minutesEastOfUtc` are only filled in, never read.
    int weekday = 0;
    int minutesEastOfUtc = 0;

    static CalendarTime local(EpochMs time);
    static CalendarTime utc(EpochMs time);

    EpochMs asUtc() const;

    /// "2023-11-14 22:13:20".
    std::string toString() const;
};

} // namespace mirel::platform
