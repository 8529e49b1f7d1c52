#include "platform/Time.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace mirel::platform {
namespace {

/// A hundred million days: far enough for any date, and near enough for a year to fit an int.
constexpr double MAX_SECONDS = 8.64e12;

CalendarTime toCalendar(EpochMs time, std::tm* (*convert)(const std::time_t*, std::tm*)) {
    const std::time_t seconds = toInt64(std::clamp(std::floor(time / 1000), -MAX_SECONDS, MAX_SECONDS));
    std::tm fields{};
    convert(&seconds, &fields);
    return {
        fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
        fields.tm_min,         fields.tm_sec,     fields.tm_wday, static_cast<int>(fields.tm_gmtoff / 60)};
}

EpochMs toEpoch(const CalendarTime& time, std::time_t (*convert)(std::tm*)) {
    std::tm fields{.tm_sec = time.second,
                   .tm_min = time.minute,
                   .tm_hour = time.hour,
                   .tm_mday = time.day,
                   .tm_mon = toInt(time.month - 1.0),
                   .tm_year = toInt(time.year - 1900.0),
                   .tm_isdst = -1};
    return static_cast<double>(convert(&fields)) * 1000;
}

Millis readClock(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

/// How long the device has slept since the first call. The steady clock stands still meanwhile, and crops
/// must not.
Millis timeAsleep() {
    const auto sinceBoot = [] { return readClock(CLOCK_BOOTTIME) - readClock(CLOCK_MONOTONIC); };
    static const Millis before = sinceBoot();
    static Millis slept = 0ms;
    // The two clocks are read one after the other, so small differences are noise.
    if (const Millis now = sinceBoot() - before; now > slept + 1s)
        slept = now;
    return slept;
}

/// How long ago the process was launched, by the clock since boot, which runs on while the device sleeps:
/// the loading of the program and its libraries, before any of its own code ran, included. The kernel
/// keeps the moment in its clock's ticks, so this is up to a tick (10 ms) long. None where the kernel does
/// not tell.
std::optional<Millis> sinceLaunch() {
    std::ifstream file("/proc/self/stat");
    const std::string stat{std::istreambuf_iterator<char>(file), {}};
    // The program's name, in brackets, may hold spaces; the fields after it are numbers. The start is the
    // twentieth of them.
    const auto name = stat.rfind(')');
    if (name == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(name + 1));
    std::string field;
    for (int i = 0; i < 20 && fields >> field;)
        ++i;
    const long ticksASecond = sysconf(_SC_CLK_TCK);
    if (!fields || ticksASecond <= 0)
        return std::nullopt;
    const Millis started = std::stod(field) * 1000ms / static_cast<double>(ticksASecond);
    return readClock(CLOCK_BOOTTIME) - started;
}

} // namespace

double Time::uptimeMs() {
    const Time& time = instance();
    const Millis running = isStopped() ? 0ms : std::chrono::steady_clock::now() - time._start + timeAsleep();
    return std::floor(running.count() + time._advancedMs);
}

double Time::waitedMs() {
    const Time& time = instance();
    if (isStopped())
        return uptimeMs();
    const Millis sinceStart = std::chrono::steady_clock::now() - time._start + timeAsleep();
    return std::floor(std::max(sinceStart, sinceLaunch().value_or(0ms)).count());
}

EpochMs Time::epochMs() {
    const Time& time = instance();
    if (isStopped())
        return *time._stoppedEpochAtStart + uptimeMs();
    return std::floor(Millis(std::chrono::system_clock::now().time_since_epoch()).count() + time._advancedMs);
}

void Time::stopAt(EpochMs epoch) {
    Time& time = instance();
    time._advancedMs = uptimeMs();
    time._stoppedEpochAtStart = epoch - time._advancedMs;
}

bool Time::isStopped() {
    return instance()._stoppedEpochAtStart.has_value();
}

void Time::advance(Millis duration) {
    instance()._advancedMs += duration.count();
}

CalendarTime CalendarTime::local(EpochMs time) {
    return toCalendar(time, localtime_r);
}

CalendarTime CalendarTime::utc(EpochMs time) {
    return toCalendar(time, gmtime_r);
}

EpochMs CalendarTime::asUtc() const {
    return toEpoch(*this, timegm);
}

std::string CalendarTime::toString() const {
    return fmt::format("{}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

} // namespace mirel::platform
