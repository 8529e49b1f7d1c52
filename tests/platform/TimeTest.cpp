#include "platform/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace mirel::platform {
namespace {

Millis threadProcessorTime() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

TEST(TimeTest, TheWaitCountsInMillisecondsFromTheLaunchNotFromTheClocksStart) {
    // The program works a while before its clock starts, as it loads and opens its window.
    Instances::clear();
    const auto work = [](Millis more) {
        volatile double sum = 0;
        for (const Millis until = threadProcessorTime() + more; threadProcessorTime() < until;)
            sum = sum + 1;
        return threadProcessorTime();
    };
    const Millis worked = work(40ms);

    const auto now = [] { return std::chrono::steady_clock::now(); };
    const auto beforeFirst = now();
    const double first = Time::waitedMs();
    const auto afterFirst = now();
    EXPECT_LE(Time::uptimeMs(), first);
    // This thread cannot have worked longer than the process has lived.
    EXPECT_GE(first, std::floor(worked.count()));

    work(20ms);
    const auto beforeSecond = now();
    const double second = Time::waitedMs();
    const Millis within = beforeSecond - afterFirst;
    const Millis around = now() - beforeFirst;
    // Whole milliseconds at either end.
    EXPECT_GE(second - first, within.count() - 1);
    EXPECT_LE(second - first, around.count() + 1);
    Instances::clear();
}

} // namespace
} // namespace mirel::platform
