/*
 * Works the developer console from both of its sides: by keys typed on the stage, and by calls
 * over a local connection, as an outside tool makes them. `startEngine` puts the engine on the
 * stage, and its developer flag decides whether there are a console and endpoints. A tool first
 * connects under a name and sends `activate` with that name; after that its `exec` lines run and
 * the answers arrive in `results`.
 */
#include "engine/Command.h"
#include "engine/console/BacktickActivation.h"
#include "engine/console/DiagnosticReciever.h"
#include "engine/console/Diagnostics.h"
#include "engine/display/LayerManager.h"
#include "engine/utility/FPSCounter.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "platform/FrameRate.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "support/GameTest.h"

#include <fmt/format.h>
#include <unistd.h>

namespace mirel::engine {
namespace {

using display::Keyboard;
using display::Stage;
using platform::LocalConnection;

class Console : public GameTest {
protected:
    // The process id keeps the endpoint names of test processes that run at the same time apart.
    Console() { LocalConnection::setDomain(fmt::format("mirel-test-{}", getpid())); }

    void startEngine(bool developer) {
        shell::Properties::instance().developer = developer;
        Stage::instance().addChild(Command::instance());
        runFrames();
    }

    static display::TextField* input() {
        // Null when the focus is not in a text field, as when the console is closed. `afterKey`
        // uses the result unchecked, so it needs an open console.
        return dynamic_cast<display::TextField*>(Stage::instance().focus());
    }

    void toggle() {
        Stage::instance().typeText("`");
        runFor(300ms);
    }

    static void enter(const std::string& line) {
        Stage::instance().typeText(line);
        Stage::instance().pressKey(Keyboard::ENTER);
    }

    static std::string afterKey(int key) {
        Stage::instance().pressKey(key);
        return input()->text();
    }

    /// Makes a call as the tool, and answers what came back.
    Strings ask(const std::string& method, const std::string& argument, const char* at = "_application0") {
        EXPECT_TRUE(tool.send(at, method, argument));
        // Answers come back over later frames. The exchange then empties `results`, so the next
        // call does not see them again.
        runFrames(20);
        return std::exchange(results, {});
    }

    LocalConnection tool;
    Strings results;
    LocalConnection::Receiver collect{
        this, [this](const std::string&, const std::string& text) { results.push_back(text); }};
};

TEST_F(Console, APlayersGameHasNeitherConsoleNorEndpoints) {
    startEngine(false);
    toggle();
    EXPECT_EQ(LayerManager::CONSOLE().numChildren(), 0);
    EXPECT_FALSE(tool.send("_application0", "activate", "tool"));
    EXPECT_FALSE(tool.send("_activation1", "activate"));
}

TEST_F(Console, RunsMarkedLinesAndKeepsTheLastTwenty) {
    startEngine(true);
    Strings ran;
    Diagnostics::registerAction("note", Diagnostics::Argument::Required,
                                {this, [&](const std::string& text) { ran.push_back(text); }});
    toggle();
    ASSERT_TRUE(input());
    // Only lines marked with "!" run as commands, and a repeated line runs again.
    for (const char* line : {"note unmarked", "!note a", "!note a"})
        enter(line);
    EXPECT_THAT(ran, testing::ElementsAre("a", "a"));
    // With the three lines above, 22 have been entered, more than the history holds.
    for (int line = 0; line < 19; ++line)
        enter(std::to_string(line));

    toggle();
    EXPECT_EQ(LayerManager::CONSOLE().numChildren(), 0);
    EXPECT_EQ(Stage::instance().focus(), &Command::instance());
    toggle();
    Stage::instance().typeText("half");
    // Text that was typed but not entered survives a walk into the history and back.
    EXPECT_EQ(afterKey(Keyboard::UP), "18");
    EXPECT_EQ(afterKey(Keyboard::DOWN), "half");
    // Nineteen steps lead from "18" down to "0". The twentieth entry is "!note a", where a further
    // UP stays; "note unmarked" has dropped out.
    for (int line = 0; line < 19; ++line)
        afterKey(Keyboard::UP);
    EXPECT_EQ(input()->text(), "0");
    EXPECT_EQ(afterKey(Keyboard::UP), "!note a");
    EXPECT_EQ(afterKey(Keyboard::UP), "!note a");

    // Without this the command would be typed onto the recalled line.
    input()->setText({});
    enter("!clearConsoleHistory");
    EXPECT_EQ(afterKey(Keyboard::UP), "");
}

TEST_F(Console, AToolRunsLinesOnceItHasConnected) {
    startEngine(true);
    ASSERT_TRUE(tool.connect("tool", collect));
    // The endpoint takes the call, but before `activate` the line gets no answer.
    EXPECT_THAT(ask("exec", "echo early"), testing::IsEmpty());
    EXPECT_THAT(ask("activate", "tool"),
                testing::ElementsAre(testing::StartsWith("Connected to: undefined (0) @")));
    const std::string large(1'000'000, 'x');
    // A million characters must come back as one reply. Comparing inside EXPECT_TRUE keeps a
    // failure from printing them all.
    EXPECT_TRUE(ask("exec", "echo " + large) == Strings{large});

    // Asking for the tail twice must not deliver each log entry twice.
    ask("exec", "tail");
    ask("exec", "tail");
    Log::warn("news");
    runFrames();
    EXPECT_THAT(results, testing::ElementsAre(testing::HasSubstr("news")));
}

TEST_F(Console, ALockedConsoleRunsNothingForATool) {
    // Created before `startEngine` sets the developer property, which leaves the console locked.
    // The endpoints still exist, so the tool gets an error instead of silence.
    BacktickActivation::instance();
    startEngine(true);
    ASSERT_TRUE(tool.connect("tool", collect));
    ask("activate", "tool");
    EXPECT_THAT(ask("exec", "pause"), testing::ElementsAre("error: the console is locked"));
    EXPECT_FALSE(Command::instance().pauseRender());
}

TEST_F(Console, ASecondGameTakesTheNextEndpointsAndOnlyAToolUnlocksForGood) {
    // With these two names taken, the engine has to move on to "_application1" and "_activation2".
    LocalConnection first[2];
    ASSERT_TRUE(first[0].connect("_application0", {}) && first[1].connect("_activation1", {}));
    startEngine(true);
    runFor(10.1s);
    EXPECT_TRUE(tool.send("_application1", "setAppId", "second"));

    // Drops both singletons and turns the developer property off, so the new instance can only be
    // allowed by something that outlives them.
    const auto allowedInAPlayersRun = [] {
        BacktickActivation::releaseInstance();
        CareTaker::releaseInstance();
        shell::Properties::instance().developer = false;
        return BacktickActivation::instance().allowed();
    };
    auto developers = BacktickActivation::releaseInstance();
    // A developer's run by itself leaves no lasting permission; the tool's `activate` below does.
    EXPECT_FALSE(allowedInAPlayersRun());
    ask("activate", "", "_activation2");
    EXPECT_TRUE(allowedInAPlayersRun());
}

TEST_F(Console, TheFrameCounterShowsTheRateThatCanBeSet) {
    startEngine(true);
    EXPECT_EQ(Diagnostics::exec("framerate fast"), "framerate is now set to 60");
    runFor(2s);
    // The average may lie a little under 60, so 59 with a decimal passes too.
    EXPECT_THAT(LayerManager::FPS().findText("fps_txt")->text(),
                testing::ContainsRegex("^fps: (59|60)\\.[0-9]\nmem: "));
    EXPECT_NEAR(LayerManager::FPS().getAverageFps(), 60, 1);
    Diagnostics::exec("framerate 25");
    // 1000 ms / 25 frames = 40 ms.
    EXPECT_EQ(platform::FrameRate::frameTime(), 40ms);
}

} // namespace
} // namespace mirel::engine
