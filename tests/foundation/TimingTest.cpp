/*
 * Checks the timing layer on a clock that the tests move by hand: scheduled and per-frame
 * callbacks, the quiet-period timer, tweens, and the frame loop's catching up and pacing.
 * Callbacks append letters to a shared string or write a position, so order and number can be read
 * off afterwards. Nothing happens until a test runs frames or advances the time, which makes the
 * expected counts exact.
 */
#include "foundation/Mutator.h"
#include "foundation/Quiesce.h"
#include "support/GameTest.h"

namespace mirel {
namespace {

struct Timing : GameTest {
    void everyFrame() { heard += "f"; }

    std::string heard;
    double position = 0;
};

TEST_F(Timing, DueCallbacksRunInOrderBeforeFrameCallbacksAndNeverInTheFrameThatAddedThem) {
    Clock::addEnterFrameCallBack({this, &Timing::everyFrame});
    // Registered twice on purpose: the result shows one "f" a frame, and a single removal ends it.
    Clock::addEnterFrameCallBack({this, &Timing::everyFrame});
    const auto cancelled = Clock::schedule({this, [&] { heard += "x"; }}, 9ms);
    Clock::schedule({this, [&] { heard += "b"; }}, 5ms);
    // Added last but due first, so it shows that callbacks run by due time and not by insertion.
    // It cancels the 9ms callback before that one's turn, although both fall due in the same
    // frame.
    Clock::schedule({this,
                     [&] {
                         heard += Clock::cancel(cancelled) ? "a" : "?";
                         Clock::schedule({this, [&] { heard += "c"; }}, 0ms);
                     }},
                    1ms);
    runFrames(2);
    Clock::removeEnterFrameCallBack({this, &Timing::everyFrame});
    runFrames(2);

    // Frame one runs "a" at 1ms, "b" at 5ms, then "f". The zero-delay "c" was added during that
    // frame, so it waits for frame two and precedes its "f".
    EXPECT_EQ(heard, "abfcf");
    EXPECT_FALSE(Clock::cancel(cancelled));
}

TEST_F(Timing, QuiesceRunsOnceAfterTheLastReset) {
    Quiesce quiesce(
        this, [&] { heard += "q"; }, 100ms);
    // Longer than the quiet period, yet no "q" may come of it: creating the timer does not start
    // it, reset does.
    runFor(200ms);
    // Resets come 50ms apart against a 100ms period, so 250ms pass without a call. After the last
    // reset one call follows, and the further second adds no other.
    for (int burst = 0; burst < 5; ++burst) {
        quiesce.reset();
        runFor(50ms);
    }
    EXPECT_EQ(heard, "");
    runFor(1s);
    EXPECT_EQ(heard, "q");
}

TEST_F(Timing, AnElasticTweenOvershootsAndEndsExactly) {
    auto tween = std::make_unique<Mutator>();
    // The finishing callback destroys the tween that is calling it, so Mutator must not touch its
    // own members once that callback has run.
    tween->setup({this, &Timing::position}, Mutator::ELASTIC, 100, 1s, false, {this, [&] { tween.reset(); }});
    double furthest = 0;
    ASSERT_TRUE(runUntil([&] {
        furthest = std::max(furthest, position);
        return !tween;
    }));
    // The peak lies about 20 beyond the target of 100, whereas the final value is compared
    // exactly: the last step must set the target itself.
    EXPECT_NEAR(furthest, 120, 2);
    EXPECT_EQ(position, 100);
}

TEST_F(Timing, ATweenStopsWithItsTarget) {
    struct Dial : Tracked {
        double angle = 0;
    };
    auto dial = std::make_unique<Dial>();
    // Run without a handle, so the dial's lifetime is what stops it. At half the time a linear
    // turn to 90 stands near 45; the dial is then destroyed, and the end callback stays silent
    // though its own owner is alive.
    Mutator::run({dial.get(), &Dial::angle}, Mutator::LINEAR, 90, 1s, true, {this, [&] { heard += "end"; }});
    runFor(500ms);
    EXPECT_NEAR(dial->angle, 45, 1);
    dial.reset();
    runFor(1s);
    EXPECT_EQ(heard, "");
}

TEST_F(Timing, AFrameRateOfTwentyStillPlaysSixtyFramesASecondAndDrawsTwenty) {
    auto& frames = platform::FrameLoop::instance();
    int drawn = 0;
    frames.add(platform::Phase::Render, {this, [&] { ++drawn; }});
    std::vector<std::uint64_t> lastDrawnAtStart;
    // Notes, at the start of each played frame, which frame was drawn last. That reveals whether
    // an earlier frame of the same catch-up was drawn.
    frames.add(platform::Phase::EnterFrame,
               {this, [&] { lastDrawnAtStart.push_back(frames.lastDrawnFrame()); }});
    Clock::addEnterFrameCallBack({this, &Timing::everyFrame});
    auto tween = std::make_unique<Mutator>();
    tween->setup({this, &Timing::position}, Mutator::LINEAR, 100, 10s, false, {this, [&] { tween.reset(); }});

    // A frame lasts about 16.67ms, so 50ms gives three. The 10ms jump gives none but is not lost:
    // with the next 7ms it makes 17ms, enough for one. Five seconds would be 300 frames and is cut
    // to MAX_CATCH_UP.
    const struct {
        Millis jump;
        int frames;
        int drawn;
    } cases[] = {
        {50ms, 3, 1}, {10ms, 0, 0}, {7ms, 1, 1}, {200ms, 12, 1}, {5s, platform::FrameLoop::MAX_CATCH_UP, 1}};
    frames.restartPace();
    for (const auto& [jump, expectedFrames, expectedDrawn] : cases) {
        heard.clear();
        drawn = 0;
        lastDrawnAtStart.clear();
        const auto drawnBefore = frames.lastDrawnFrame();
        platform::Time::advance(jump);
        EXPECT_EQ(frames.runDue(), expectedFrames) << jump.count();
        EXPECT_EQ(int(heard.size()), expectedFrames) << jump.count();
        EXPECT_EQ(drawn, expectedDrawn) << jump.count();
        // Of the frames that ran to catch up, only the last was drawn.
        EXPECT_EQ(std::ranges::count(lastDrawnAtStart, drawnBefore), expectedFrames) << jump.count();
        EXPECT_EQ(frames.lastDrawnFrame(), expectedDrawn ? frames.frame() : drawnBefore) << jump.count();
    }

    // Ten seconds at twenty draws a second: the whole animation, and six hundred frames.
    frames.restartPace();
    heard.clear();
    drawn = 0;
    position = 0;
    // Replacing the pointer destroys the earlier tween if it is still running, so two tweens do
    // not write position at once.
    tween = std::make_unique<Mutator>();
    tween->setup({this, &Timing::position}, Mutator::LINEAR, 100, 10s, false, {this, [&] { tween.reset(); }});
    for (int draw = 0; draw < 200; ++draw) {
        platform::Time::advance(50ms);
        frames.runDue();
    }
    EXPECT_EQ(heard.size(), 600u);
    EXPECT_EQ(drawn, 200);
    EXPECT_EQ(position, 100);
    EXPECT_FALSE(tween);
}

TEST_F(Timing, FramesWokenLateKeepTheBeatOfWhenTheyFellDue) {
    auto& frames = platform::FrameLoop::instance();
    std::vector<double> due;
    Clock::addEnterFrameCallBack({this, [&] {
                                      EXPECT_LE(Clock::frameDueMS(), Clock::currentTimeMS());
                                      due.push_back(Clock::frameDueMS());
                                  }});
    // On clocks moved a frame at a time, as the driver moves them, a frame is due when it runs.
    runFrames(1);
    EXPECT_EQ(due.back(), Clock::currentTimeMS());

    frames.restartPace();
    due.clear();
    const double start = platform::Time::uptimeMs();
    const double frame = platform::FrameLoop::FRAME_TIME.count();
    double woken = 0;
    // Woken 2 to 5 ms after the frame fell due, and once after two frames fell due.
    const std::pair<int, double> wakes[] = {{1, 2}, {2, 5}, {3, 3}, {5, 4}, {6, 2}, {7, 5}};
    for (const auto& [dueFrame, late] : wakes) {
        // Wake times are counted from the start, and the clock moves by the difference, so
        // lateness does not add up. The first wake is at about 18.67ms and the second at 38.33ms,
        // an advance of 19.67ms.
        const double at = dueFrame * frame + late;
        platform::Time::advance(Millis(at - woken));
        woken = at;
        frames.runDue();
    }
    // Six wakes give seven frames, since the wake at frame five also plays frame four.
    ASSERT_EQ(due.size(), 7u);
    // The tolerance of 1ms is smaller than the least lateness of 2ms, so reporting the wake time
    // instead of the due time would fail.
    for (std::size_t index = 0; index < due.size(); ++index)
        EXPECT_NEAR(due[index] - start, double(index + 1) * frame, 1) << index;
}

} // namespace
} // namespace mirel
