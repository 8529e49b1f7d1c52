/*
 * Feeds presses, moves, releases and wheel steps to the stage and checks what the engine makes of
 * them: commands sent, camera tile and zoom, overlay visibility and the ghost's position. Pointer
 * loads a place, routes two command words to a recorder and replaces the pan inertia, so its tests
 * compare takeCommands() and cameraTile() before and after a gesture. Ghost builds on that setup
 * and adds a cursor object at tile (10, 6), which its tests move through the place and inspect
 * through control(). Input takes effect over frames, so a test has to run frames between an input
 * and the check of its outcome.
 */
#include "EngineTest.h"
#include "engine/CommandHandler.h"
#include "engine/display/LayerManager.h"
#include "engine/display/Layout.h"
#include "engine/display/PlaceView.h"
#include "engine/place/WorldArt.h"
#include "game/module/interaction/InteractionGuide.h"
#include "gpurenderer/camera/ZoomPanner.h"
#include "gpurenderer/world/World.h"
#include "platform/display/Stage.h"
#include "shell/FrontController.h"

namespace mirel::engine {
namespace {

using display::Input;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

gpurenderer::Camera& camera() {
    return gpurenderer::World::instance().camera();
}

struct CommandRecorder : IHandleCommand {
    void exec(const std::string& command) override { commands.push_back(command); }

    Strings commands;
};

/// Moves the camera with the finger, and comes to rest as soon as it lifts.
struct PlainPanning : EventDispatcher, gpurenderer::IPanInertiaHelper {
    void setup(double, double) override {}
    void pan(double dx, double dy) override { camera().pan(dx, dy); }
    // Lifting the finger just sets the flag; the end of the pan is announced from the next
    // update(), not from inside this call.
    void stop() override { coasting = true; }
    void update() override {
        // The flag is cleared before the event goes out, so a listener that asks
        // isPerformingInertia() already hears false, and one stop() gives one COMPLETE however
        // many updates follow.
        if (std::exchange(coasting, false))
            dispatchEvent(Event::COMPLETE);
    }
    bool isPerformingInertia() const override { return coasting; }
    void addEventCompleteCallback(Listener callback) override { addEventListener(Event::COMPLETE, callback); }
    void removeEventCompleteCallback(const Listener& callback) override {
        removeEventListener(Event::COMPLETE, callback);
    }

    bool coasting = false;
};

class Pointer : public EngineTest {
protected:
    // A screen point with bare ground under it in the loaded place, 420 pixels down. The panels
    // and offsets in the tests below are laid out around it, so moving it or putting an object
    // there changes what they test.
    static constexpr Point GROUND{400, 420};

    void SetUp() override {
        for (const char* word : {"use", "click_terrain"})
            CommandHandler::instance().registerCommand(word, _recorder);
        // With this helper a lifted pan ends at the next update instead of gliding on.
        Command::layout().setPanInertiaHelper(&_panning);
        ASSERT_TRUE(load(placeTags("home")));
    }

    /// Runs a frame after each input.
    void play(std::initializer_list<Input> inputs) {
        for (const auto& input : inputs) {
            display::Stage::instance().handleInput(input);
            runFrames();
        }
    }

    // An empty offset presses and releases on one spot, which is how the tests make a tap; an
    // offset of more than ten pixels makes a pan.
    void drag(Point from, Point by) {
        play({Input::press(from), Input::move(from + by), Input::release(from + by)});
    }
    // Empties the recorder as it reads, so a later check sees just the commands sent since this
    // one.
    Strings takeCommands() { return std::exchange(_recorder->commands, {}); }
    static Point cameraTile() { return {camera().x(), camera().y()}; }

private:
    std::shared_ptr<CommandRecorder> _recorder = create<CommandRecorder>();
    PlainPanning _panning;
};

TEST_F(Pointer, ATapNamesTheObjectOrTheGroundUnderIt) {
    // Press and release arrive within one frame, as on a slow device.
    auto& stage = display::Stage::instance();
    // The two taps follow each other without a frame between them, unlike those of drag(), so both
    // have to be kept and answered in order.
    stage.tap(screenPointOf(*object("1")));
    stage.tap(GROUND);

    const auto commands = takeCommands();
    ASSERT_THAT(commands, ElementsAre(StartsWith("use 1 "), StartsWith("click_terrain ")));
    const auto words = split(commands[1], " ");
    // The words after the command are the tile coordinates under GROUND, checked to a twentieth of
    // a tile.
    EXPECT_NEAR(toNumber(words[1]), 7.17, 0.05);
    EXPECT_NEAR(toNumber(words[2]), 11.83, 0.05);
    EXPECT_EQ(Command::layout().cursorData().index, 1);
}

TEST_F(Pointer, HiddenAndAttachedObjectsCountAsGround) {
    // The last argument hangs the new house on object "1". A tap on the attached part then counts
    // as ground: it sends neither "use part" nor "use 1".
    run({house("part", 150, 0, "1")});
    runFrames();
    drag(screenPointOf(*object("part")), {});
    // The hidden object still has a screen point to aim at, but a tap there goes through to the
    // terrain.
    object("1")->setIsVisible(false);
    drag(screenPointOf(*object("1")), {});

    EXPECT_THAT(takeCommands(), ElementsAre(StartsWith("click_terrain"), StartsWith("click_terrain")));
}

TEST_F(Pointer, MoreThanTenPixelsMakeAPanAndNoTap) {
    // Ten pixels on both axes are about 14.1 in a straight line and still a tap, while 11 along
    // one axis below are a pan. The limit therefore holds for each axis, not for the distance.
    drag(GROUND, {10, -10});
    EXPECT_THAT(takeCommands(), ElementsAre(StartsWith("click_terrain")));

    const Point before = cameraTile();
    play({Input::press(GROUND), Input::move(GROUND + Point(11, 0))});
    // The overlays are hidden while the finger is down and panning. After the release they have to
    // be back and at the world sprite's position, or they would be drawn apart from the tiles they
    // belong to.
    EXPECT_FALSE(LayerManager::ISO_OVERLAYS().visible());
    play({Input::release(GROUND + Point(11, 0))});

    EXPECT_THAT(takeCommands(), IsEmpty());
    EXPECT_NE(cameraTile(), before);
    EXPECT_TRUE(LayerManager::ISO_OVERLAYS().visible());
    EXPECT_EQ(LayerManager::ISO_OVERLAYS().position(), gpurenderer::World::instance().sprite()->position());
}

TEST_F(Pointer, ATouchThatBeginsOnTheInterfaceNeitherPansNorTaps) {
    auto& panel = LayerManager::UI().addNew<display::Sprite>();
    // The panel spans x 380 to 420 and y 400 to 440, with GROUND at its centre.
    panel.graphics().beginFill(0).drawRect(GROUND.x - 20, GROUND.y - 20, 40, 40);
    const Point before = cameraTile();

    // A panel that takes no mouse input still shields the world. The second drag ends at x 500,
    // well off the panel, so it is the place of the press that decides.
    for (const bool takesInput : {true, false}) {
        panel.setMouseEnabled(takesInput);
        drag(GROUND, {});
        drag(GROUND, {100, 0});
    }
    EXPECT_THAT(takeCommands(), IsEmpty());
    EXPECT_EQ(cameraTile(), before);

    // At y 470 the press is below the panel, which shows that the camera could have moved all
    // along.
    drag(GROUND + Point(0, 50), {60, 0});
    EXPECT_NE(cameraTile(), before);
}

TEST_F(Pointer, ATouchJustBelowTheInterfaceReachesTheWorld) {
    // A finger's point falls between pixels; the panel ends half a pixel below the ground point.
    auto& panel = LayerManager::UI().addNew<display::Sprite>();
    // The panel ends at y 420.5, between the two touches at 420.3 and 420.8. Cutting both down to
    // 420 would put the second one on the panel as well.
    panel.graphics().beginFill(0).drawRect(GROUND.x - 20, GROUND.y - 40, 40, 40.5);

    drag(GROUND + Point(0, 0.3), {});
    EXPECT_THAT(takeCommands(), IsEmpty()) << "on the panel";
    drag(GROUND + Point(0, 0.8), {});
    EXPECT_THAT(takeCommands(), ElementsAre(StartsWith("click_terrain"))) << "below it";
}

TEST_F(Pointer, APinchZoomsAndItsLastLiftIsNoTap) {
    const Point second = GROUND + Point(100, 0);
    const Point spread = second + Point(60, 0);
    // Finger 1 moves from 100 to 160 pixels away from the resting finger, then lifts first. The
    // resting finger goes up exactly where it came down, so judged by itself it would be a tap.
    play({Input::press(GROUND), Input::press(second, 1), Input::move(spread, 1), Input::release(spread, 1),
          Input::release(GROUND)});

    EXPECT_DOUBLE_EQ(camera().getZoom(), 0.85);
    EXPECT_THAT(takeCommands(), IsEmpty());
    // A plain tap afterwards has to work again, so the pinch may leave nothing behind that
    // suppresses it.
    drag(GROUND, {});
    EXPECT_THAT(takeCommands(), ElementsAre(StartsWith("click_terrain")));
}

TEST_F(Pointer, TheTutorialKeepsTheCameraStill) {
    shell::FrontController::instance().setInTutorialMode(true);
    const Point before = cameraTile();
    drag(GROUND, {80, 0});
    // The second drag makes sure that the end of the first one did not set the camera free.
    drag(GROUND, {80, 0});
    EXPECT_EQ(cameraTile(), before);
}

TEST_F(Pointer, TheWheelStepsTheViewZoomAndZoomsTheVillageThatThePlayerSees) {
    play({Input::wheel(GROUND, 1)});
    // One wheel step changes two separate zooms. The first value is exact in binary and can be
    // compared with EXPECT_EQ; the product for the camera needs the tolerance of EXPECT_DOUBLE_EQ.
    EXPECT_EQ(Command::instance().placeView().zoom(), 1.046875);
    EXPECT_DOUBLE_EQ(camera().getZoom(), 0.75 * 1.1);
}

class Ghost : public Pointer {
protected:
    static CursorObjectControl& control() { return place().cursorObjControl(); }

    void SetUp() override {
        // The place has to be loaded before its cursor object can be given art and added.
        Pointer::SetUp();
        place().setDefaultCursorObjArt("house");
        runFrames();
        ASSERT_NE(place().addCursorObj(10, 6), nullptr);
        runFrames(2);
    }

    game::InteractionGroup group;
};

TEST_F(Ghost, SnapsJustBelowTheGridLines) {
    struct Case {
        double size, offset, at, snapped;
    };
    group.cursorObjectSnap = true;
    for (const auto& c : {Case{1, 0, 3.4, 2.999},
                          {1, 0, 3.5, 3.999},
                          {1, 0, -0.5, -0.001},
                          {1, 0.5, 3.2, 3.499},
                          {1, -1.25, 2, 1.249},
                          {0, 0, 3.14, 3.099}}) {
        group.cursorObjectSnapSize = c.size;
        group.cursorObjectSnapOffsetX = c.offset;
        place().updateCursorObjPosTile(nullptr, group, {c.at, 0});
        runFrames();
        EXPECT_NEAR(control().getGob()->x(), c.snapped, 1e-9) << c.at;
    }
}

TEST_F(Ghost, AForcedSpriteMakesItAnewOnce) {
    // Barn shares the picture of the house, so the two are told apart by asset name.
    registerArt({.id = "barn", .address = address("house.png")});
    int made = 0;
    // The listener is added after SetUp() made the first ghost, so it counts just the remakes.
    control().eventDispatcher.addEventListener(CursorObjectControl::ADDED, this, [&] { ++made; });
    control().setRotation(true);
    control().setForceSpriteId("barn");
    // Further frames with the same forced sprite must not make the ghost again.
    runFrames(10);

    EXPECT_EQ(made, 1);
    // The ghost is looked up anew by its id, since the forced sprite replaced the earlier object.
    // Tile and rotation have to carry over to the new one.
    const auto* ghost = object(CursorObjectControl::GHOST_ID);
    EXPECT_EQ(ghost->assetName(), "barn");
    EXPECT_EQ(Point(ghost->x(), ghost->y()), Point(10, 6));
    EXPECT_TRUE(ghost->isRotated());
}

TEST_F(Ghost, FollowsADragThatBeganOnItWhileTheWorldStaysPut) {
    const Point before = cameraTile();
    const Point start = screenPointOf(*control().getGob());
    // Ninety pixels would pan the camera if the press had landed on the ground.
    const Point end = start + Point(-90, 0);

    play({Input::press(start)});
    place().updateCursorObjInteraction(nullptr, group, start);
    play({Input::move(end)});
    place().updateCursorObjInteraction(nullptr, group, end);
    runFrames();
    EXPECT_EQ(cameraTile(), before);
    EXPECT_EQ(control().pendingPos(), Command::layout().worldSpacePoint());

    play({Input::release(end)});
    const Point dropped = control().pendingPos();
    // After the release the ghost no longer follows the pointer, so an update with another point
    // leaves its pending position alone.
    place().updateCursorObjInteraction(nullptr, group, start);
    EXPECT_EQ(control().pendingPos(), dropped);
}

TEST_F(Ghost, ReadsATargetsAnchorsOnce) {
    group.cursorObjectAnchors = "anchors";
    // The group names the data key that holds the anchors, and the text under that key is
    // deliberately not valid JSON.
    object("1")->addData("anchors", "{broken");
    for (int step = 0; step < 2; ++step)
        place().updateCursorObjPosTile(object("1"), group, {8, 8});

    // Two updates over the same target log one error, so a failed parse is remembered as well and
    // not repeated with each movement. The ghost then keeps a z offset of 0.
    EXPECT_THAT(logged("JSON parse error"),
                ElementsAre(StartsWith("Object [1] JSON parse error: {broken, ")));
    EXPECT_EQ(control().pendingZOffset(), 0);
}

} // namespace
} // namespace mirel::engine
