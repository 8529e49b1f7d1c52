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

/// Names on the standard error, once, a test that has run for five minutes. A test that waits for ever is
/// otherwise cut off by the test runner with nothing in its output to say which it was, since the test
/// framework's own lines wait in a buffer. The watching thread takes no lock and allocates nothing once it
/// runs, so that a test that forks copies no lock of its.
class LongTestWatch : public testing::EmptyTestEventListener {
public:
    static constexpr std::chrono::seconds LONG = std::chrono::minutes(5);

    LongTestWatch() {
        std::atomic<bool> running{false};
        std::thread([this, &running] {
            running.store(true);
            watch();
        }).detach();
        // A thread's start allocates (the sanitizers' runtime asks for its stack's bounds), and a test that
        // forks while it does would copy the allocator's lock into a child that then waits on it for ever.
        while (!running.load())
            std::this_thread::yield();
    }

private:
    using Clock = std::chrono::steady_clock;

    void OnTestStart(const testing::TestInfo& test) override {
        _since.store(0);
        const int length = std::snprintf(_line, sizeof _line, "%s.%s has run for five minutes\n",
                                         test.test_suite_name(), test.name());
        _length = std::min<int>(length, sizeof _line - 1);
        _since.store(Clock::now().time_since_epoch().count());
    }
    void OnTestEnd(const testing::TestInfo&) override { _since.store(0); }

    [[noreturn]] void watch() {
        for (Clock::rep told = 0;; std::this_thread::sleep_for(std::chrono::seconds(10))) {
            const Clock::rep since = _since.load();
            if (since == 0 || since == told || Clock::now() - Clock::time_point(Clock::duration(since)) < LONG)
                continue;
            told = since;
            [[maybe_unused]] const auto written = ::write(STDERR_FILENO, _line, _length);
        }
    }

    char _line[512] = {};
    int _length = 0;
    std::atomic<Clock::rep> _since{0};
};

} // namespace

int runTests(int argc, char** argv, void (*connectUpward)()) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("TZ", "UTC", 1);

    testing::InitGoogleMock(&argc, argv);
    // Kept for the program's life: the watching thread is never stopped.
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
