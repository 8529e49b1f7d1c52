/*
 * Checks that the workers run every job on a bounded number of threads, that threads end when no
 * job waits, and that both `finish` and the destructor see queued jobs through.
 */
#include "standin/Workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>

namespace mirel::standin {
namespace {

using namespace std::chrono_literals;

TEST(WorkersTest, RunsEveryJobAtMostSoManyAtOnceAndLeavesNoThreadOnceDone) {
    constexpr int JOBS = 40;
    constexpr std::size_t MOST = 3;
    Workers workers(MOST);
    std::atomic<int> done = 0;
    std::atomic<int> atOnce = 0;
    std::atomic<int> mostAtOnce = 0;
    // Holds each job that has started, so that the threads are counted while work is still
    // waiting.
    std::latch release(1);
    for (int i = 0; i < JOBS; ++i) {
        workers.add([&] {
            const int now = ++atOnce;
            // Raises the maximum without a lock: a failed exchange loads the newer value into
            // `seen`, and the loop stops once that is no smaller than `now`.
            for (int seen = mostAtOnce; now > seen && !mostAtOnce.compare_exchange_weak(seen, now);) {
            }
            release.wait();
            --atOnce;
            ++done;
        });
    }
    EXPECT_LE(workers.threads(), MOST) << "the rest wait for a thread";
    release.count_down();
    workers.finish();
    EXPECT_EQ(done, JOBS);
    EXPECT_LE(mostAtOnce, int(MOST));
    EXPECT_EQ(workers.threads(), 0u);

    // Work that comes later starts threads again.
    workers.add([&] { ++done; });
    workers.finish();
    EXPECT_EQ(done, JOBS + 1);
}

TEST(WorkersTest, AThreadEndsWithoutBeingAskedOnceNoJobWaits) {
    struct AtThreadEnd {
        std::promise<void>* ended;
        ~AtThreadEnd() { ended->set_value(); }
    };
    Workers workers(4);
    std::promise<void> ended;
    // A `thread_local` object is destroyed when its thread exits, which fulfils the promise.
    workers.add([&] { thread_local AtThreadEnd atEnd{&ended}; });
    EXPECT_EQ(ended.get_future().wait_for(10s), std::future_status::ready);
}

TEST(WorkersTest, FinishesWhatIsQueuedWhenDestroyed) {
    std::atomic<int> done = 0;
    {
        Workers workers(1);
        for (int i = 0; i < 10; ++i)
            workers.add([&] { ++done; });
    }
    EXPECT_EQ(done, 10);
}

} // namespace
} // namespace mirel::standin
