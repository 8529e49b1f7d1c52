/*
 * Plays buildings of a small test data set through their lives in a running game and compares
 * step, repeat count, state, rewards and art frame with what the data promises. A test places a
 * building, then drives it with taps, boosts and jumps of the clock, and each of these helpers
 * runs the game a little so that the state machine can react. Many tests also quit and start the
 * game again, since progress has to survive that. The last test needs no village and checks only
 * how art hints turn into frames.
 */
#include "VillageTest.h"
#include "game/module/editMode/MobileBuildModeManager.h"
#include "game/module/staffing/StaffingView.h"
#include "gpurenderer/art/ArtAssetInstance.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "iso/BuildableManager.h"
#include "iso/PlayMode.h"
#include "iso/buildableStates/BuildableStateMachine.h"
#include "iso/world/BuildableObjectArtHandler.h"
#include "model/content/BuildSequence.h"
#include "model/content/Consumable.h"
#include "model/content/CoreCodecs.h"
#include "platform/display/Stage.h"
#include "system/ui/ModalWindowManager.h"

namespace mirel::iso {
namespace {

using model::Model;

// Unscoped, so that the values convert to the plain ints held by the buildings and by Progress.
// DONE is 5 and not 4, so the numbers must be kept when a name is added.
enum State { WAIT, READY, ACTION, COLLECT, DONE = 5 };

// Rows laid over the sample data before the game starts. The game counts waitTimeMs and
// actionTimeMs in seconds here, whatever their names say: a wait of 60 is over after pass(61s).
// Steps are numbered from 1 in the progress, while GOTO=0 leads back to the first of them. "wheel"
// and "press" share a sequence, so that two buildings can compete for the same clay.
constexpr const char* WORKS = R"({
  "PlayerScalar": [{"uid": "clay", "icon": "stone.png", "notEnough": ["WOOD"]}, {"uid": "pot"}],
  "Consumable": [{"uid": "haste", "tags": ["@BOOST"], "flex": 1000, "cost": ["1*GOLD"]}],
  "Action": [{"uid": "STAFF"}, {"uid": "WORK"}],
  "Buildable": [
    {"uid": "kiln", "inWorldArt": "rock", "footprint": "1x1", "sequence@Sequence": "kiln_seq",
     "tags": ["@ATTRIB_MOVEROTATE", "@ATTRIB_STORESELL"], "sellPrice": ["7*clay"]},
    {"uid": "wheel", "inWorldArt": "rock", "footprint": "1x1", "sequence@Sequence": "wheel_seq"},
    {"uid": "press", "inWorldArt": "rock", "footprint": "1x1", "sequence@Sequence": "wheel_seq"},
    {"uid": "site", "inWorldArt": "rock", "footprint": "1x1", "sequence@Sequence": "site_seq",
     "tags": ["@ATTRIB_MOVEROTATE"]},
    {"uid": "statue", "inWorldArt": "rock", "footprint": "1x1", "sequence@Sequence": "statue_seq"},
    {"uid": "cask", "inWorldArt": "rock", "footprint": "1x1", "sequence@Sequence": "cask_seq"},
    {"uid": "guild", "inWorldArt": "rock", "footprint": "1x1", "sequence@Sequence": "guild_seq"},
    {"uid": "bed", "icon": "wheat_field.png", "inWorldArt": "wheat_field", "footprint": "2x2",
     "sequence@Sequence": "bed_seq"},
    {"uid": "post", "inWorldArt": "rock", "footprint": "1x1", "sequence@Sequence": "post_seq"}],
  "Sequence": [
    {"uid": "kiln_seq", "steps@SequenceStep": ["fire", "glaze"], "completeAction": "GOTO=0"},
    {"uid": "wheel_seq", "steps@SequenceStep": ["throw"], "completeAction": "GOTO=0"},
    {"uid": "site_seq", "steps@SequenceStep": ["glaze"], "completeAction": "SPAWN=kiln"},
    {"uid": "statue_seq", "steps@SequenceStep": ["glaze", "carve"], "completeAction": "STOP"},
    {"uid": "cask_seq", "steps@SequenceStep": ["age"], "completeAction": "GOTO=0"},
    {"uid": "guild_seq", "steps@SequenceStep": ["hire"], "completeAction": "GOTO=0"},
    {"uid": "bed_seq", "steps@SequenceStep": ["sow", "grow"], "completeAction": "GOTO=0"},
    {"uid": "post_seq", "steps@SequenceStep": ["stand"], "completeAction": "STOP"}],
  "SequenceStep": [
    {"uid": "fire", "action@Action": "WORK", "waitTimeMs": 60, "actionTimeMs": 200, "repeatCount": 2,
     "minorReward": ["1*pot"], "artHint": ["f1"]},
    {"uid": "glaze", "action@Action": "WORK", "waitTimeMs": 60, "actionTimeMs": 30, "minorReward": ["1*pot"],
     "artHint": ["f1"]},
    {"uid": "carve", "action@Action": "WORK", "waitTimeMs": 60, "actionTimeMs": 300, "artHint": ["f1"]},
    {"uid": "throw", "action@Action": "WORK", "actionTimeMs": 1, "cost": ["1*clay"], "minorReward": ["1*pot"],
     "artHint": ["f1"]},
    {"uid": "age", "action@Action": "WORK", "actionTimeMs": 2592000, "artHint": ["f1"]},
    {"uid": "hire", "action@Action": "STAFF", "cost": ["0*clay"], "artHint": ["f1"]},
    {"uid": "sow", "action@Action": "WORK", "actionTimeMs": 1, "artHint": ["r1", "a2"]},
    {"uid": "grow", "action@Action": "WORK", "waitTimeMs": 20, "actionTimeMs": 1, "minorReward": ["1*pot"],
     "artHint": ["w2", "w3", "r4"]},
    {"uid": "stand", "actionTimeMs": 30, "artHint": ["f1"]}]
})";

class BuildableTest : public VillageTest {
protected:
    using Progress = std::array<int, 3>;

    void SetUp() override { start(WORKS); }

    // Reads step, repeat and state in that order. The building must exist in the current place, as
    // the result of find() is used without a check.
    static Progress progressOf(const std::string& uid) {
        const auto* buildable = find(uid);
        return {buildable->majorSeqStep, buildable->minorRepeatCount, buildable->state};
    }

    // The 100 ms afterwards give the game frames in which to handle the tap, so a caller can
    // compare the state at once.
    void tap(const std::string& uid) {
        find(uid)->useBuildable();
        game.runFor(100ms);
    }

    // The skip only moves the time on; the short run after it lets the game notice which waits and
    // actions have ended.
    void pass(Millis time) {
        game.skip(time);
        game.runFor(100ms);
    }

    // Asks the service directly with the "haste" row of WORKS, so no window has to be opened and
    // no boost has to be owned through the test's own steps.
    void boost(const std::string& uid) {
        server().buildableService().boostBuildable("place1", find(uid)->objectId(),
                                                   Model::instance().consumableCodec().find("haste"));
        game.runFor(100ms);
    }

    /// Shows a turned ghost of that buildable.
    void holdTurned(const std::string& uid, const PlayMode& mode) {
        // The ghost's object appears some frames after placing starts, so the rotation is set only
        // once it is there. A failed ASSERT leaves just this helper, and the calling test would go
        // on.
        auto& ghost = engine::Command::instance().sPlace().cursorObjControl();
        manager().startPlacingItem(Model::instance().buildableCodec().getBuildable(uid), 1, mode);
        ASSERT_TRUE(game.runUntil([&] { return ghost.getGob(); }));
        ghost.setRotation(true);
        game.runFor(100ms);
    }

    static BuildableManager& manager() { return Model::instance().buildableManager(); }
};

// Walks the kiln once round its sequence: "fire" twice, then "glaze", then back to step 1. After
// every move the same progress is expected before and after a restart, so a state that is not
// saved fails at the move that led to it.
TEST_F(BuildableTest, ARestartInAnyStateOfAnyStepKeepsTheProgress) {
    struct Move {
        /// 0 for a tap.
        int seconds;
        Progress then;
        int pots;
    };
    // A fresh kiln can be tapped at once, but each later round waits 60 s first. The action of 200
    // s ends in COLLECT and needs a tap to pay its pot. The one of 30 s pays by itself, which is
    // why the last move goes from {2, 0, ACTION} straight to {1, 0, WAIT} with the third pot.
    const Move moves[] = {
        {0, {1, 0, ACTION}, 0}, {200, {1, 0, COLLECT}, 0}, {0, {1, 1, WAIT}, 1}, {61, {1, 1, READY}, 1},
        {0, {1, 1, ACTION}, 1}, {200, {1, 1, COLLECT}, 1}, {0, {2, 0, WAIT}, 2}, {61, {2, 0, READY}, 2},
        {0, {2, 0, ACTION}, 2}, {30, {1, 0, WAIT}, 3},
    };
    build("kiln");
    for (const auto& [seconds, then, pots] : moves) {
        if (seconds == 0)
            tap("kiln");
        else
            pass(seconds * 1s);
        ASSERT_EQ(progressOf("kiln"), then);
        restart();
        ASSERT_EQ(progressOf("kiln"), then) << "after a restart";
        ASSERT_EQ(amountOf("pot"), pots);
    }
}

// The kiln's action of 200 s stops at COLLECT even after five hours. The statue's first action of
// 30 s is collected for it, which gives the only pot.
TEST_F(BuildableTest, TimeAwayEndsWaitsAndActionsAndCollectsTheShortOnes) {
    build("kiln");
    build("statue");
    tap("kiln");
    tap("statue");

    restart(5h);
    EXPECT_EQ(progressOf("kiln"), (Progress{1, 0, COLLECT}));
    // The wait of the second step begins on the return and not at the moment the first action
    // ended. Otherwise five hours would have used up its 60 s and the state would be READY
    // already.
    EXPECT_EQ(progressOf("statue"), (Progress{2, 0, WAIT}));
    EXPECT_EQ(amountOf("pot"), 1);

    restart(5h);
    EXPECT_EQ(progressOf("statue"), (Progress{2, 0, READY}));
}

// Five lumps for two buildings at one lump a round make two rounds each and one left over, which
// both want. Five pots and no clay show that no lump was spent twice and none was lost.
TEST_F(BuildableTest, TapsInEveryFrameSpendEachLumpOnce) {
    give("5*clay");
    build("wheel");
    build("press");
    // The odd lump is claimed by both in the same frame.
    for (int frame = 0; frame < 600; ++frame) {
        // The wheel comes twice, so that a tap which leaves it READY for the moment is followed by
        // another in the same frame.
        for (const char* uid : {"wheel", "press", "wheel"})
            if (find(uid)->state == READY)
                find(uid)->useBuildable();
        game.step();
    }
    EXPECT_EQ(amountOf("clay"), 0);
    EXPECT_EQ(amountOf("pot"), 5);
}

// The site's only action takes 30 s, after which SPAWN=kiln puts a kiln in its place. The new
// building takes over object id and rotation but starts its own sequence.
TEST_F(BuildableTest, ASuccessorWaitsAndKeepsTheRotation) {
    // Only the id is kept, because the object behind the returned reference is gone once the kiln
    // stands there.
    const auto id = build("site").objectId();
    manager().rotateBuildable(id);
    tap("site");
    pass(30s);

    ASSERT_FALSE(find("site"));
    EXPECT_EQ(find("kiln")->objectId(), id);
    // Unlike a kiln placed by the player, which takes a tap at once, a successor has to sit out
    // the 60 s of "fire" first.
    EXPECT_EQ(progressOf("kiln"), (Progress{1, 0, WAIT}));
    EXPECT_TRUE(find("kiln")->isRotated());

    pass(61s);
    tap("kiln");
    EXPECT_EQ(find("kiln")->state, ACTION);
}

// The first boost comes during the wait of step 2 and must stop at READY without starting the
// action. The second comes during the action of 300 s and brings the statue to DONE, since its
// sequence ends with STOP.
TEST_F(BuildableTest, BoostsEndOnlyTheRunningPhaseAlsoAfterARestart) {
    build("statue");
    tap("statue");
    pass(30s);
    boost("statue");
    restart();
    ASSERT_EQ(progressOf("statue"), (Progress{2, 0, READY}));

    tap("statue");
    // The end time of the first action has already passed here. Were it still in use, the new
    // action would be over as soon as it began.
    ASSERT_EQ(find("statue")->state, ACTION) << "the last action's end is forgotten";
    restart();
    boost("statue");
    EXPECT_EQ(find("statue")->state, DONE);
    EXPECT_EQ(find("statue")->progressBarId, 0);
}

// The step "stand" has a time but no action. The test forces the building into ACTION by hand, a
// state it is not expected to show a progress bar for.
TEST_F(BuildableTest, ADecorationHasNoDialWhateverItsStateSays) {
    build("post");
    tap("post");
    // The end is given in seconds since the epoch, and 30 s ahead, so that there would be time
    // left to count down.
    find("post")->endActionStateTime = platform::Time::epochMs() / 1000 + 30;
    find("post")->getBuildableStateMachine().progressState(ACTION);
    EXPECT_EQ(find("post")->progressBarId, 0) << "its step has no action to count down";
    EXPECT_THAT(game.errors(), testing::IsEmpty());
}

// 2592000 s are 30 days, so the action still runs after 29 and is over one day later. In
// milliseconds that is 2592000000, more than a signed 32-bit number can hold.
TEST_F(BuildableTest, AnActionOfAMonthLastsAMonth) {
    build("cask");
    tap("cask");
    pass(29 * 24h);
    EXPECT_EQ(find("cask")->state, ACTION);
    pass(24h);
    EXPECT_EQ(find("cask")->state, COLLECT);
}

TEST_F(BuildableTest, AnActionThatEndsOnTheWayOutIsCollectedOnReturn) {
    give("1*clay");
    build("wheel");
    tap("wheel");
    // Calls the loader itself, since visit() would return only after the loading. The skip of 2 s
    // has to fall into the loading, so that the action of 1 s ends while the place is being left.
    server().worldLoader().visitPlace("place2");
    game.skip(2s);
    ASSERT_TRUE(game.runUntil([] { return !engine::Command::instance().worldLoadingModel(); }, 30s));
    // find() searches the current place only, so the wheel cannot be found from "place2". Its pot
    // is paid on the return, without another tap.
    EXPECT_FALSE(find("wheel"));
    EXPECT_EQ(amountOf("pot"), 0);

    visit("place1");
    game.runFor(100ms);
    EXPECT_EQ(amountOf("pot"), 1);
}

// The tap only sends a request; the window opens when the answer arrives, and the building stays
// READY meanwhile. Both changes are therefore awaited with runUntil and not checked straight after
// the call.
TEST_F(BuildableTest, StaffingGoesThroughTheRemoteServerAndFinishingMovesTheBuildingOn) {
    const auto staffingWindow = [] {
        // Several window managers can exist, and any of them may hold the staffing window.
        for (const auto* manager : ui::ModalWindowManager::all()) {
            if (dynamic_cast<game::StaffingView*>(manager->activeWindow()))
                return true;
        }
        return false;
    };
    const auto id = build("guild").objectId();
    tap("guild");
    ASSERT_TRUE(game.runUntil(staffingWindow)) << "the server's answer opens the window";
    EXPECT_EQ(find("guild")->state, READY) << "the building waits for its staff";

    server().buildableService().finishStaffingBuildable(id);
    ASSERT_TRUE(game.runUntil([] { return find("guild")->state != READY; }));
    EXPECT_THAT(game.errors(), testing::IsEmpty());
}

// Follows one kiln from purchase to storage and back, with a restart after each step to show that
// the rotation was stored and not just displayed.
TEST_F(BuildableTest, PlacementsKeepTheGhostsRotation) {
    holdTurned("kiln", PlayMode::PLACE_NEW);
    manager().placeNewBuildablePurchase("place1", 70, 63);
    game.runFor(200ms);
    restart();
    ASSERT_TRUE(find("kiln")->isRotated());

    const auto id = find("kiln")->objectId();
    // Turned back before it is stored, so that the rotation found at the end can come only from
    // the second ghost.
    manager().rotateBuildable(id);
    manager().storeBuildable("place1", id);
    game.runFor(100ms);
    restart();
    // A stored building can still be found in its place; it is merely invisible and keeps its
    // object id for the next placement.
    ASSERT_FALSE(find("kiln")->isVisible());
    ASSERT_FALSE(find("kiln")->isRotated());

    holdTurned("kiln", PlayMode::PLACE_FROM_INVENTORY);
    manager().placeBuildableFromStorage("place1", 72, 63);
    game.runFor(200ms);
    restart();
    EXPECT_EQ(find("kiln")->objectId(), id);
    EXPECT_EQ(find("kiln")->x(), 72);
    EXPECT_TRUE(find("kiln")->isVisible() && find("kiln")->isRotated());
}

// The second sale of the same id must pay nothing: 7 clay is the price of one kiln. The hour
// afterwards would be enough for the running action of 200 s to end, had it survived the sale.
TEST_F(BuildableTest, WhatIsSoldIsPaidOnceAndCollectsNothingMore) {
    const auto id = build("kiln").objectId();
    tap("kiln");
    manager().sellBuildable("place1", id);
    manager().sellBuildable("place1", id);
    pass(1h);
    EXPECT_FALSE(find("kiln"));
    EXPECT_EQ(amountOf("clay"), 7);
}

TEST_F(BuildableTest, APanWaitsForItsBuildable) {
    int arrivals = 0;
    // Requested before any kiln exists. The wheel built next must not trigger it, and the callback
    // must run once, after the kiln has appeared and the pan of 500 ms is over.
    manager().panToBuildable("kiln", 500ms, {this, [&] { ++arrivals; }}, true);
    build("wheel");
    game.runFor(1s);
    EXPECT_EQ(arrivals, 0);

    const double column = build("kiln").x();
    game.runFor(1s);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(gpurenderer::World::instance().camera().x(), column);
}

// Frames come from the artHint lists: "r1" while ready to sow, then "w2" and "w3" share the wait
// of 20 s, and "r4" follows. After 12 s the wait is 0.6 done, which falls into the second half and
// gives frame 3; 9 s later it is over.
TEST_F(BuildableTest, ACropShowsEachStageOfItsGrowth) {
    const auto frame = [] { return find("bed")->artAssetInstance->currentFrame(); };
    build("bed");
    EXPECT_EQ(frame(), 1) << "bare";
    tap("bed");
    pass(1s);
    tap("bed");
    ASSERT_EQ(progressOf("bed"), (Progress{2, 0, WAIT}));
    EXPECT_EQ(frame(), 2) << "sown";
    pass(12s);
    EXPECT_EQ(frame(), 3) << "green, past half of the wait";
    restart();
    EXPECT_EQ(frame(), 3) << "after a restart";
    pass(9s);
    EXPECT_EQ(frame(), 4) << "ripe";
}

TEST_F(BuildableTest, ANewPurchaseLooksAtTheMistAndStartsOutInTheOpen) {
    // Where the camera looks: open ground at the mist's edge, the lower one a patch that reaches into it, and
    // far out over the mist, where nothing free shows and the camera follows the building back.
    const Point looks[] = {{66, 79}, {80, 66}, {69, 80}, {105, 100}};
    auto& ghost = engine::Command::instance().sPlace().cursorObjControl();
    auto* map = gpurenderer::World::instance().getMap();
    for (const Point look : looks) {
        gpurenderer::World::instance().camera().move(look.x, look.y);
        game.runFor(100ms);
        manager().startPlacingItem(Model::instance().buildableCodec().getBuildable("bed"), 1, PlayMode::PLACE_NEW);
        ASSERT_TRUE(game.runUntil([&] { return ghost.getGob(); }));
        // Gives camera and ghost time to come to rest before the position is read.
        game.runFor(2s);
        // The footprint starts at the ghost's tile; the clouds drift a few tiles further.
        const int x = toInt(ghost.getGob()->x());
        const int y = toInt(ghost.getGob()->y());
        // Covers the 2x2 footprint with three tiles around it, 64 tiles in all: for a ghost at
        // column 60 these are columns 57 to 64.
        for (int row = y - 3; row < y + 2 + 3; ++row)
            for (int column = x - 3; column < x + 2 + 3; ++column)
                EXPECT_TRUE(map->isTileRevealed(column, row))
                    << "looking at " << look.x << "," << look.y << ": " << column << "," << row << " is misty";
        const Point screen = gpurenderer::CoordinateConvertor::convertFromTileToScreen({ghost.getGob()->x(), ghost.getGob()->y()});
        EXPECT_TRUE(Rectangle(0, 0, display::Stage::instance().stageWidth(), display::Stage::instance().stageHeight())
                        .contains(screen));
        game::MobileBuildModeController::instance().cancelMovePlace();
        // The old ghost has to be gone before the next round, or the wait for a new one would be
        // satisfied by it at once.
        ASSERT_TRUE(game.runUntil([&] { return !ghost.getGob(); }));
    }
}

using ArtFrameTest = GameTest;

// A hint is a letter for the state and a frame number. Several hints for one state divide its
// progress evenly: with three, 0.34 falls into the second third. Progress below 0 or not a number
// gives the first hint, and 1 gives the last. A state without hints uses an earlier state's, as
// "w2 r5" shows 5 in ACTION, and frame 1 remains when nothing fits.
TEST_F(ArtFrameTest, AStateFallsBackOnTheHintsOfEarlierOnes) {
    struct Case {
        const char* hints;
        int state;
        double progress;
        int frame;
    };
    const Case cases[] = {
        {"w1 w2 w3 a4 r5 c6", WAIT, 1, 3},
        {"w1 w2 w3 a4 r5 c6", WAIT, 0.34, 2},
        {"w1 w2 w3 a4 r5 c6", WAIT, -2, 1},
        {"w1 w2 w3 a4 r5 c6", READY, 1, 5},
        {"w1 w2 w3 a4 r5 c6", ACTION, 1, 4},
        {"w1 w2 w3 a4 r5 c6", COLLECT, 1, 6},
        {"w2 r5", ACTION, 0, 5},
        {"a2 a3", COLLECT, 1, 3},
        {"a2 a3", DONE, 0, 2},
        {"f1 f2", READY, 0.5, 2},
        {"f3 f4", READY, NOT_A_NUMBER, 3},
        {"x7 ", READY, 0, 1},
    };
    for (const auto& [hints, state, progress, frame] : cases) {
        game::SequenceStep step;
        step.artHint = split(hints, " ");
        // The same value goes in for all three progress arguments, so a case does not depend on
        // which of them its state reads.
        EXPECT_EQ(
            BuildableObjectArtHandler::instance().getFrameForState(step, state, progress, progress, progress),
            frame)
            << hints << " in state " << state;
    }
}

} // namespace
} // namespace mirel::iso
