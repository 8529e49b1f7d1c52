/*
 * Draws random numbers and turns seconds or date parts into clock text and UTC milliseconds, with
 * a count of parentheses beside them. The functions keep no state of their own, and both draws
 * take their chance from platform::Random.
 */
#include "foundation/Utilities.h"

#include "platform/Random.h"
#include "platform/Time.h"

#include <fmt/format.h>

#include <cmath>
#include <numeric>

namespace mirel::Utilities {

bool parenthesesMatch(std::string_view text) {
    return std::ranges::count(text, '(') == std::ranges::count(text, ')');
}

int normalizeAndRandomizeIndex(const std::vector<double>& weights) {
    if (weights.empty())
        return -1;
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    const double drawn = platform::Random::next();
    double reached = 0;
    for (int index = 0; index < std::ssize(weights); ++index) {
        // Adds up shares of 1 until they reach the draw: weights 1 and 3 reach 0.25, then 1, so a
        // draw of 0.5 gives index 1.
        reached += sum > 0 ? weights[index] / sum : 1.0 / static_cast<double>(weights.size());
        if (reached >= drawn)
            return index;
    }
    return -1;
}

double randomNumberInRange(double min, double max) {
    // The + 1 lets `max` come up: from 1 to 6, a draw of 0.99 gives floor(5.94) + 1 = 6.
    return std::floor(platform::Random::next() * (max - min + 1)) + min;
}

std::string convertSecToHrMinSecFormat(double seconds) {
    // Negative durations read as "0:00".
    const auto total = std::max<std::int64_t>(toInt64(seconds), 0);
    if (total >= 3600)
        return fmt::format("{}:{:02}:{:02}", total / 3600, total / 60 % 60, total % 60);
    // Under a minute it still reads as a clock, "0:07": a bare "07" says no unit.
    return fmt::format("{}:{:02}", total / 60, total % 60);
}

EpochMs convertTimeArrayToMs(const std::vector<double>& parts) {
    if (parts.empty())
        return 0;
    const auto part = [&](std::size_t index) { return index < parts.size() ? toInt(parts[index]) : 0; };
    // The parts are read as if UTC, then moved five hours later: 19:00 becomes midnight UTC. The
    // shift is the same all year.
    return platform::CalendarTime{part(0), part(1), part(2), part(3), part(4), part(5)}.asUtc() +
           Millis(5h).count();
}

} // namespace mirel::Utilities
