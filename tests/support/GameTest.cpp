/*
 * Gives a test a fresh start and moves its game by whole frames. The instances are cleared before
 * the clocks are stopped and chance is seeded, and again when the test is over. The waiting
 * methods all end in the frame loop's runFor.
 */
#include "support/GameTest.h"

#include "platform/Random.h"

#include <filesystem>

namespace mirel {

using platform::FrameLoop;

GameTest::GameTest() {
    Instances::clear();
    platform::Time::stopAt(START_EPOCH);
    platform::Random::seed(1);
}

GameTest::~GameTest() {
    Instances::clear();
    if (!_tempDir.empty())
        std::filesystem::remove_all(_tempDir);
}

void GameTest::TearDown() {
    expire();
    Instances::clear();
}

void GameTest::runFor(Millis duration) {
    FrameLoop::instance().runFor(duration);
}

void GameTest::runFrames(int count) {
    runFor(count * FrameLoop::FRAME_TIME);
}

bool GameTest::runUntil(const std::function<bool()>& condition, Millis limit) {
    // The condition is asked before the first frame, so one that already holds passes even with a
    // limit of 0.
    for (Millis waited = 0ms; !condition(); waited += FrameLoop::FRAME_TIME) {
        if (waited >= limit)
            return false;
        runFrames();
    }
    return true;
}

const std::string& GameTest::tempDir() {
    if (_tempDir.empty()) {
        std::string pattern = std::filesystem::temp_directory_path() / "mirel-test-XXXXXX";
        // mkdtemp writes the real name over the X's, so `pattern` names the new folder afterwards.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make " + pattern);
        _tempDir = pattern;
    }
    return _tempDir;
}

Value json(std::string_view text) {
    return *parseJson(text);
}

} // namespace mirel
