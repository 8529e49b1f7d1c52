#include "drive/Script.h"
#include "drive/Targets.h"
#include "foundation/ICommandCall.h"
#include "foundation/Log.h"
#include "gpurenderer/world/World.h"
#include "platform/FrameLoop.h"
#include "platform/Http.h"
#include "platform/display/Display.h"
#include "standin/StandIn.h"
#include "support/GameTest.h"

#include <sstream>

namespace mirel::drive {
namespace {

using namespace display;
using namespace testing;

class DriverTest : public GameTest {
protected:
    /// Why the script fails; empty when it does not.
    std::string failureOf(std::string_view lines) {
        try {
            script.runAll(lines);
            return {};
        } catch (const std::exception& error) {
            return error.what();
        }
    }

    Sprite& addButton(DisplayObjectContainer& parent, const char* name, double x) {
        auto& button = parent.addNew<Sprite>();
        button.setName(name);
        button.graphics().beginFill(0).drawRect(x, 0, 50, 50);
        button.addEventListener(MouseEvent::CLICK, this,
                                [this, &button] { tapped.push_back(button.namePath()); });
        return button;
    }

    Session game;
    std::ostringstream output;
    Script script{game, output};
    Strings tapped;
};

TEST_F(DriverTest, ATapMustReachItsTarget) {
    game.start(Milestone::PLAYER);
    Stage& stage = Stage::instance();
    addButton(addButton(stage, "left", 0), "yes", 100);
    addButton(addButton(stage, "right", 200), "yes", 300);
    addButton(stage, "hidden", 400).setVisible(false);
    addButton(stage, "under", 500);
    addButton(stage, "over", 500);

    EXPECT_THAT(failureOf("tap yes"), HasSubstr("any of left.yes, right.yes"));
    EXPECT_THAT(failureOf("tap hidden"), HasSubstr("nothing shows"));
    EXPECT_THAT(failureOf("tap under"), HasSubstr("covered"));
    EXPECT_THAT(tapped, IsEmpty());
    EXPECT_EQ(failureOf("tap right.yes"), "");
    EXPECT_THAT(tapped, ElementsAre("right.yes", "right"));
}

TEST_F(DriverTest, WhatIsNotSoFailsItsLine) {
    game.start(Milestone::PLAYER);
    for (const char* line :
         {"dance", "wait soon", "wait 1 2", "expect scalar GOLD -1", "expect window Nowhere",
          "expect text no.such_txt Hi", "expect error never logged", "expect desync", "tap-object unicorn",
          "key nokey", "console nonsense", "call no.such.action"})
        EXPECT_THAT(failureOf(line), StartsWith(line));
}

TEST_F(DriverTest, ErrorsFailAScriptUnlessItExpectsThem) {
    game.start(Milestone::PLAYER);
    Log::error("the well is dry");
    EXPECT_THAT(failureOf("wait 10"), HasSubstr("the well is dry"));
    EXPECT_EQ(failureOf("expect error well is \n wait 10"), "");

    EXPECT_EQ(failureOf(R"(call player.place.get {"placeId": "nowhere"})"), "") << "a refusal is claimed";
    EXPECT_NE(json(output.str())["status"].toInt(), 0);
    EXPECT_THAT(failureOf(R"(expect reply {"status": 0})"), HasSubstr("the reply was"));
}

// The frames that answer a call go on playing, and what the game sends in them runs after the call: a reading by
// a call can be behind the disk that a kill on the next line leaves. What `print save` reads is that disk.
TEST_F(DriverTest, TheSaveIsReadAsAKillOnTheNextLineFindsIt) {
    game.start();
    platform::FrameLoop::instance().nextFrame({this, [] {
        shell::playerCommand("cheat.player.reward")->param("value", "-1*ENERGY_COUNT").call();
    }});
    EXPECT_EQ(failureOf("call player.get {} \n print save \n kill \n call player.get {}"), "");

    const Strings lines = split(output.str(), "\n");
    ASSERT_GE(lines.size(), 3U);
    const Value called = json(lines[0])["result"], saved = json(lines[1]), afterKill = json(lines[2])["result"];
    EXPECT_EQ(called["scalars"]["ENERGY_COUNT"].toNumber(), 20) << "the call was answered before the spend";
    EXPECT_EQ(saved["scalars"]["ENERGY_COUNT"].toNumber(), 19);
    EXPECT_EQ(toJson(saved), toJson(afterKill));
}

// No finger reaches past the screen's edge, where a window's shade would not stop the tap either.
TEST_F(DriverTest, WorldObjectsAreTappedOnTheScreen) {
    game.start();
    const Stage& stage = Stage::instance();
    const Rectangle screen{0, 0, 1.0 * stage.stageWidth(), 1.0 * stage.stageHeight()};
    auto& camera = gpurenderer::World::instance().camera();
    for (const double x : {45.0, 60.0, 75.0}) {
        for (const double y : {45.0, 60.0, 75.0}) {
            camera.move(x, y);
            game.step();
            for (const Point point : worldObjectPoints())
                EXPECT_TRUE(screen.contains(point)) << point.x << " " << point.y << " with the camera at " << x
                                                    << " " << y;
        }
    }
}

// The stand-in answers on threads of its own, at whatever pace the machine allows. What the driver reads there,
// and the faults that it sets, go by everything that the game has sent so far, or a run would not repeat.
TEST_F(DriverTest, TheStandInIsTakenOnceItHasAnsweredWhatTheGameSent) {
    game.start(Milestone::PLAYER);
    game.standIn().takeRequests();
    std::vector<int> statuses;
    std::vector<std::unique_ptr<platform::HttpTransfer>> transfers;
    const auto send = [&](const std::string& probe) {
        transfers.push_back(platform::Http::instance().start(
            game.standIn().url() + "/flash_log?" + probe,
            {this, [&](platform::HttpResponse& answer) { statuses.push_back(answer.status); }}));
    };

    send("seen");
    EXPECT_THAT(game.standIn().takeRequests(), ElementsAre("/flash_log?seen"));
    send("before");
    game.addFault("flash_log", standin::Fault::REFUSED, 1);
    send("after");
    game.runFor(100ms);
    EXPECT_THAT(statuses, ElementsAre(200, 200, 503)) << "a fault spoils what the game sends after it";
}

} // namespace
} // namespace mirel::drive
