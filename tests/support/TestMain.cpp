#include "support/TestMain.h"

#include "base/Instances.h"
#include "model/content/PatchParsers.h"
#include "platform/Device.h"
#include "platform/GameThread.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace mirel {
namespace {

using Clock = std::chrono::steady_clock;

/// What the watching thread reads. It lies in static storage, not in the listener: the test framework deletes its
/// listeners as the program exits, while the thread may still be looking.
struct Watched {
    char line[512] = {};
    int length = 0;
    std::atomic<Clock::rep> since{0};
};
constinit Watched watched;

/// Names on the standard error, once, a test that has run for five minutes. A test that waits for ever is
/// otherwise cut off by the test runner with nothing in its output to say which it was, since the test
/// framework's own lines wait in a buffer. The watching thread takes no lock and allocates nothing once it
/// runs, so that a test that forks copies no lock of its.
class LongTestWatch : public testing::EmptyTestEventListener {
public:
    static constexpr std::chrono::seconds LONG = std::chrono::minutes(5);

    LongTestWatch() {
        std::atomic<bool> running{false};
        std::thread([&running] {
            running.store(true);
            watch();
        }).detach();
        // A thread's start allocates (the sanitizers' runtime asks for its stack's bounds), and a test that
        // forks while it does would copy the allocator's lock into a child that then waits on it for ever.
        while (!running.load())
            std::this_thread::yield();
    }

private:
    void OnTestStart(const testing::TestInfo& test) override {
        watched.since.store(0);
        const int length = std::snprintf(watched.line, sizeof watched.line, "%s.%s has run for five minutes\n",
                                         test.test_suite_name(), test.name());
        watched.length = std::min<int>(length, sizeof watched.line - 1);
        watched.since.store(Clock::now().time_since_epoch().count());
    }
    void OnTestEnd(const testing::TestInfo&) override { watched.since.store(0); }

    [[noreturn]] static void watch() {
        for (Clock::rep told = 0;; std::this_thread::sleep_for(std::chrono::seconds(10))) {
            const Clock::rep since = watched.since.load();
            if (since == 0 || since == told || Clock::now() - Clock::time_point(Clock::duration(since)) < LONG)
                continue;
            told = since;
            [[maybe_unused]] const auto written = ::write(STDERR_FILENO, watched.line, watched.length);
        }
    }
};

} // namespace

int runTests(int argc, char** argv, void (*connectUpward)()) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("TZ", "UTC", 1);

    testing::InitGoogleMock(&argc, argv);
    // The framework deletes its listeners at the exit; the watching thread, never stopped, reads none of it.
    testing::UnitTest::GetInstance()->listeners().Append(new LongTestWatch);
    connectUpward();
    // Most tests start a fresh game on the same content.
    model::JSONParser::keepDocuments();
    // `--device ios` or `--device android` plays every test as that phone.
    for (int index = 1; index + 1 < argc; ++index) {
        if (std::string_view(argv[index]) != "--device")
            continue;
        const auto kind = platform::deviceKindNamed(argv[index + 1]);
        if (!kind) {
            std::fprintf(stderr, "--device takes desktop, ios or android\n");
            return EXIT_FAILURE;
        }
        platform::Device::setStartingKind(*kind);
    }
    return platform::runOnGameThread([] {
        const int status = RUN_ALL_TESTS();
        Instances::clear();
        return status;
    });
}

} // namespace mirel
