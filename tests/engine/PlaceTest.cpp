/*
 * Plays tag lines into the engine and checks the place that results. `load` brings in a whole
 * place and `run` changes it, after which tests read objects, effects, widgets, the log or pixels
 * of the captured stage. Much of this is about order and lifetime: children that come before their
 * parent, maps that belong to a place already left, and objects that must be gone after a switch.
 * Objects that wait for a parent can be found by id but are not among `gobs()`, which many counts
 * here rely on.
 */
#include "EngineTest.h"
#include "engine/Network.h"
#include "engine/console/Diagnostics.h"
#include "engine/display/CameraModel.h"
#include "engine/display/LayerManager.h"
#include "engine/display/Layout.h"
#include "engine/display/PlaceView.h"
#include "engine/loading/WorldLoadingModel.h"
#include "engine/place/GameEffect.h"
#include "engine/place/WorldArt.h"
#include "engine/tags/TagWriter.h"
#include "engine/ui/UILayer.h"
#include "foundation/Properties.h"
#include "gpurenderer/art/ArtAssetInstance.h"
#include "gpurenderer/art/ArtDirectory.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/World.h"
#include "model/Model.h"
#include "platform/Codecs.h"
#include "platform/ImageCodec.h"
#include "platform/LocalStorage.h"
#include "platform/Window.h"
#include "platform/display/Stage.h"

namespace mirel::engine {
namespace {

using gpurenderer::World;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

class Place : public EngineTest {
protected:
    static std::vector<GameEffect*> effects() {
        std::vector<GameEffect*> found;
        for (const auto& visual : place().gobs())
            if (auto* effect = dynamic_cast<GameEffect*>(visual.get()))
                found.push_back(effect);
        return found;
    }

    /// Lets "O_EMIT" find the art "spark" without a content manifest.
    void allowEffects() {
        // The property stays on, so a test that loads another place afterwards has to switch it
        // off again.
        shell::Properties::instance().useCompressedAtlases = true;
        registerArt({.id = "spark", .address = address("house.png")});
    }
};

TEST_F(Place, TagLinesAloneBuildAndChangeWhatIsOnScreen) {
    platform::Window::instance().open({.width = 1024, .height = 768, .offscreen = true});
    const auto colorAt = [](Point point) {
        // The mask drops the alpha byte, so colours compare as plain RGB.
        return display::Stage::instance().capture().at(toInt(point.x), toInt(point.y)) & 0xFFFFFF;
    };
    Strings events;
    for (const auto type : {MapLoadedEvent::MAP_LOADED, Command::WORLD_LOAD_COMPLETE})
        Command::instance().addEventListener(type, this,
                                             [&](Event& event) { events.push_back(event.type()); });

    ASSERT_TRUE(load(placeTags("home")));
    EXPECT_THAT(events, ElementsAre("mapLoaded", "WORLD_LOAD_COMPLETE"));
    EXPECT_EQ(Command::instance().placeId(), "home");
    EXPECT_EQ(Command::layout().mapWidthTiles(), MAP_SIDE);
    EXPECT_EQ(Command::instance().placeView().getTileStyleAtIndex(1)->tileGroup(), "grass");
    EXPECT_TRUE(LayerManager::UI().isShowing());

    // Taken while the house exists; after "[O_GONE]" there is no object left to ask.
    const Point spot = screenPointOf(*object("1"));
    EXPECT_EQ(colorAt(spot), 0xC00000u);
    // With the red house gone, the green of the grass must show at the same spot.
    run({"[O_GONE]|1"});
    EXPECT_EQ(colorAt(spot), 0x00C000u);
}

TEST_F(Place, FiftySwitchesLeaveNothingBehind) {
    // Weak references, so the test itself keeps nothing alive.
    std::vector<std::weak_ptr<const void>> remains;
    std::vector<Weak<WorldLoadingModel>> loads;
    for (int visit = 0; visit < 50; ++visit) {
        // Entered before the lines arrive, so that there is a loading model to watch.
        Command::instance().enterLoadingState();
        loads.emplace_back(Command::instance().worldLoadingModel());
        // `allowEffects` turned this on during the previous visit.
        shell::Properties::instance().useCompressedAtlases = false;
        ASSERT_TRUE(load(placeTags(visit % 2 ? "forest" : "home"))) << visit;
        ASSERT_THAT(place().gobs(), SizeIs(1));

        allowEffects();
        run({house("child", 0, 0, "1"), house("orphan", 0, 0, "never"), "[O_EMIT]|1|spark|null|bsm|1|1|0|0"});
        // The house, its child and the effect. The orphan waits for a parent that does not come,
        // so it is not counted, and is remembered by its id instead.
        ASSERT_THAT(place().gobs(), SizeIs(3));
        remains.push_back(object("orphan")->weak_from_this());
        // Adding the visit gives each round a widget id of its own, from 100 to 149.
        run({tagLine("UI_ELEMENT", {100 + visit, 0, "widget", 0, 0}),
             tagLine("UI_WORLDSPACE", {100 + visit, "1"})});
        remains.push_back(Command::instance().uiLayer().uiElements().at(100 + visit));
        for (const auto& visual : place().gobs())
            remains.insert(remains.end(), {visual, visual->artAssetInstance->artAsset()});
    }
    shell::Properties::instance().useCompressedAtlases = false;
    // One more load, since a place is cleared only when the next one replaces it.
    ASSERT_TRUE(load(placeTags("home")));

    EXPECT_EQ(std::ranges::count_if(remains, [](const auto& thing) { return !thing.expired(); }), 0);
    EXPECT_THAT(loads, testing::Each(nullptr));
    EXPECT_EQ(LayerManager::LOADING().numChildren(), 0);
    // Of the 51 loads, the stored history keeps five.
    EXPECT_THAT((*platform::LocalStorage::read("loadHistory"))["history"].items(), SizeIs(5));
}

TEST_F(Place, AWidgetFollowsItsObjectAndGoesWithIt) {
    ASSERT_TRUE(load(placeTags("home")));
    run({"[UI_ELEMENT]|5|0|widget|0|0", "[UI_WORLDSPACE]|5|1", "[UI_ELEMENT]|6|0|stray|0|0",
         "[UI_WORLDSPACE]|6|none"});
    runFrames();
    auto& elements = Command::instance().uiLayer();
    // Its object does not exist, so the widget is removed instead of staying where it was.
    EXPECT_EQ(elements.getUIElement(6), nullptr);

    const auto offset = [&] {
        return elements.getUIElement(5)->localToGlobal({}) - screenPointOf(*object("1"));
    };
    const Point offsetBefore = offset();
    const Point houseBefore = screenPointOf(*object("1"));
    object("1")->moveTo(10, 7);
    gpurenderer::World::instance().camera().move(9, 9);
    runFrames(3);
    // Proves that the house really moved on the screen. Without this, an unchanged offset would
    // say nothing about following.
    EXPECT_GT(screenPointOf(*object("1")).distanceTo(houseBefore), 20);
    EXPECT_LT(offset().distanceTo(offsetBefore), 1.5);

    run({"[O_GONE]|1"});
    runFrames();
    EXPECT_EQ(elements.getUIElement(5), nullptr);
}

TEST_F(Place, AStuckLoadSaysWhatItWaitsFor) {
    auto lines = placeTags("home");
    std::erase(lines, "[O_PLAYER]|1008288|10351");
    // Without the player line the load cannot finish, and after 15 seconds the log names the
    // player, once.
    EXPECT_FALSE(load(lines));
    runFor(15s);
    EXPECT_THAT(logged("still waiting"), ElementsAre("The world load is still waiting for the player"));

    // The missing line may come late: the load then completes, but the history record still
    // carries its error code.
    run({"[O_PLAYER]|7"});
    runFrames();
    EXPECT_FALSE(Command::instance().inLoadingState());
    EXPECT_EQ(static_cast<int>(ClientLoadRecord::instance().getHistoryErrorCode()), 1);
}

TEST_F(Place, AMapThatFailsIsAnErrorAndNoLoadedPlace) {
    EXPECT_FALSE(load(placeTags("home", "missing.png")));
    EXPECT_THAT(logged("could not be loaded"), ElementsAre(HasSubstr("missing.png")));
}

TEST_F(Place, TheMapOfAPlaceThatWasLeftDoesNotCountForTheNext) {
    auto lines = placeTags("second");
    // Erases the map line, so the second place has no map of its own.
    lines.erase(lines.begin() + 1);
    // No frames run here, so the first place and its map are still in the queue when the second
    // one follows. Its map must not complete the second load.
    queue({"[W_PLACE]|first", tagLine("P_MAP", {address("map.png")})});
    EXPECT_FALSE(load(lines));
}

TEST_F(Place, AMapMayComeAsBlocksOfTwoImagesInAnyOrder) {
    // A picture of 4 by 2 pixels, so each map below has 8 entries.
    const auto base64 = [](std::uint32_t pixel) {
        return platform::base64Encode(platform::encodePng({4, 2, pixel}));
    };
    const auto tiles = base64(0xFF000001);
    // The three blocks take the place of the single map line. Block "t" comes in two parts, the
    // second one first. The cut after 10 characters is not on a base64 boundary, which falls after
    // every 4, so the parts must be joined before they are decoded.
    auto lines = placeTags("home");
    lines[1] = join({tagLine("P_MAPBLOCK", {"h", 1, 1, base64(0xFF000007)}),
                     tagLine("P_MAPBLOCK", {"t", 2, 2, tiles.substr(10)}),
                     tagLine("P_MAPBLOCK", {"t", 1, 2, tiles.substr(0, 10)})},
                    "\n");

    ASSERT_TRUE(load(lines));
    // The "t" image supplies the tile ids and the "h" image the masks.
    EXPECT_EQ(*World::instance().getMap()->getTileIdMap(), std::vector(8, 1));
    EXPECT_EQ(*World::instance().getMap()->getTileMaskMap(), std::vector(8, 7));
}

TEST_F(Place, ChildrenWaitForTheirParentUnlessTheyAreGoneByThen) {
    run({house("old", 0, 0, "p")});
    // Clearing the place also drops the children that still wait, so "old" must not turn up when
    // "p" arrives.
    place().clearGOBs();
    run({house("a", 0, 0, "p"), house("gone", 0, 0, "p"), house("b", 0, 0, "p"), "[O_GONE]|gone"});
    EXPECT_NE(object("a"), nullptr);
    EXPECT_THAT(place().gobs(), IsEmpty());

    run({house("p", 3, 3)});
    // The child that came last is first in the list.
    EXPECT_THAT(object("p")->attachedObjects, ElementsAre(object("b"), object("a")));
    EXPECT_EQ(object("old"), nullptr);
    EXPECT_EQ(object("gone"), nullptr);
}

TEST_F(Place, ObjectsCannotHangOnThemselves) {
    // "a" waits for "b", and "b" then hangs on "a". Attaching "a" to "b" after that would close a
    // circle, so "a" stays free.
    run({house("self", 1, 1, "self"), house("a", 1, 1, "b"), house("b", 1, 1, "a")});
    EXPECT_EQ(object("self")->attachToObject, nullptr);
    EXPECT_EQ(object("a")->attachToObject, nullptr);
    EXPECT_EQ(object("b")->attachToObject, object("a"));
}

TEST_F(Place, ABuildingGoesWithAllThatHangsOnIt) {
    allowEffects();
    run({house("1", 3, 3), house("2", 0, 0, "1"), house("3", 5, 5), "[O_EMIT]|2|spark|null|bsm|1|1"});
    // Held on purpose: the object outlives its removal, so the test can still ask whether it was
    // disposed.
    const auto held = object("2")->shared_from_this();

    run({"[O_GONE]|1"});
    // Only "3" is left. The child "2" went with "1", and the effect on "2" went with the child.
    ASSERT_THAT(place().gobs(), SizeIs(1));
    EXPECT_EQ(object("2"), nullptr);
    EXPECT_TRUE(held->disposed());
}

TEST_F(Place, EffectsArePlacedAndRemovedByLabelAndArt) {
    allowEffects();
    run({house("1", 3, 5), "[O_EMIT]|1|spark|null|loose|0|0|999.7", "[O_EMIT]|1|spark|32,16|loose|0|0"});
    ASSERT_THAT(effects(), SizeIs(2));
    // Without an offset the effect lands one tile before the house at (3, 5) in x. The offset
    // 32,16 moves it by one tile along x, to (3, 5).
    EXPECT_EQ(Point(effects()[0]->x(), effects()[0]->y()), Point(2, 5));
    // The fraction is cut off, not rounded: 999.7 gives 999.
    EXPECT_EQ(effects()[0]->sortIndex, 999);
    EXPECT_EQ(Point(effects()[1]->x(), effects()[1]->y()), Point(3, 5));

    run({"[O_EMIT]|1|spark|null|a|1|1", "[O_EMIT]|1|spark|null|a|1|1", "[O_EMIT]|1|spark|null|b|1|1"});
    // Five effects stand at the start: two "loose", two "a" and one "b". Art "smoke" matches none,
    // so 5 stay; with "spark" in the list both "a" go, leaving 3. A null label takes "b" but not
    // the loose ones, leaving 2. The line without an object takes one loose effect, leaving 1.
    const std::pair<std::string, std::size_t> removals[] = {
        {"[O_DELEMIT]|1|a|smoke", 5},
        {"[O_DELEMIT]|1|a|smoke,spark", 3},
        {"[O_DELEMIT]|1|null|", 2},
        {"[O_DELEMIT]||loose", 1},
    };
    for (const auto& [line, left] : removals) {
        run({line});
        EXPECT_THAT(effects(), SizeIs(left)) << line;
    }
}

TEST_F(Place, PropertiesMayNameATime) {
    model::Model::instance().setZeroTime(1'700'000'000);
    run({house("1", 3, 3), "[O_PROP]|1|0:143|soon|time(30)", "[O_PROP]|1|0:143|never|time(-1)"});

    // time(30) is stored as the model's time plus 30 seconds in milliseconds, while time(-1) stays
    // "-1". A property that was not set gives no value.
    EXPECT_EQ(object("1")->getData("soon"), toText(model::Model::instance().time() + 30'000));
    EXPECT_EQ(object("1")->getData("never"), "-1");
    EXPECT_EQ(object("1")->getData("absent"), std::nullopt);
}

TEST_F(Place, TheViewZoomSnapsAndObeysItsLock) {
    auto& view = Command::instance().placeView();
    // Zoom goes in steps of 1/64 between 0.25 and 8. For 1.01, 64.64 steps round to 65, and 65/64
    // = 1.015625; for 1.005, 64.32 round to 64, which is 1.
    for (const auto& [asked, given] : {std::pair{1.005, 1.0}, {1.01, 1.015625}, {0.1, 0.25}, {20, 8}}) {
        view.setZoom(asked);
        EXPECT_EQ(view.zoom(), given);
    }

    run({"[P_LOCKZOOM]|1"});
    EXPECT_EQ(Diagnostics::exec("zoom 2"), "zoom level set to 2");
    // The lock holds the view at 8, though the console's answer reads as usual.
    EXPECT_EQ(view.zoom(), 8);
    Command::instance().sendCommand("$cmd_ZoomMinus");
    // The zoom command is not held by the lock. 7.90625 is 506/64, the step nearest to 7.9.
    EXPECT_EQ(view.zoom(), 7.90625);
}

TEST_F(Place, TheEngineMayBeDestroyedFromInsideItsOwnFrame) {
    ASSERT_TRUE(load(placeTags("home")));
    const Weak<Command> engine = &Command::instance();

    // The effect carries "!destroy" as its out command and is removed by the next line, so the
    // engine goes while another line of the same batch is still to come.
    run({"[O_EFFECT]|1|hover|sendcommand||out_command=!destroy", "[O_DELEFFECT]|1|hover|sendcommand",
         "[W_PLACE]|too late"});
    // Input and further frames must cope with a stage that has lost its engine.
    display::Stage::instance().tap({500, 400});
    runFrames(3);

    EXPECT_EQ(engine.get(), nullptr);
    // `existing` is asked here because `instance` could make a new engine and hide the result.
    EXPECT_EQ(Command::existing(), nullptr);
    EXPECT_EQ(Network::existing(), nullptr);
    EXPECT_EQ(Layout::latestInstance(), nullptr);
}

} // namespace
} // namespace mirel::engine
