#pragma once

#include "base/Value.h"
#include "platform/FrameLoop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mirel {

/// The fixture of every test. A test begins with no instances, on stopped clocks and with seeded chance, and
/// all instances are destroyed after it. It is `Tracked`, so `{this, [&] { ... }}` makes a callback.
class GameTest : public testing::Test, public Tracked {
public:
    static constexpr EpochMs START_EPOCH = 1'700'000'000'000;

    GameTest();
    ~GameTest() override;

protected:
    /// Destroys the instances while the members of a derived fixture still live.
    void TearDown() override;

    /// Runs frames, without drawing.
    void runFor(Millis duration);
    void runFrames(int count = 1);

    /// Runs frames until the condition holds, and answers false when it does not within that much game time.
    [[nodiscard]] bool runUntil(const std::function<bool()>& condition, Millis limit = 10s);

    /// An empty folder that is deleted after the test.
    const std::string& tempDir();

private:
    std::string _tempDir;
};

/// Parses a literal, and throws when it is malformed.
Value json(std::string_view text);

} // namespace mirel
