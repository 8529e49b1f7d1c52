/*
 * Checks how the ground of the home place reacts in a running game: which tiles block, where a
 * carried object fits, which pieces lie on a tile, how the view moves and how debris grows. The
 * fixture starts a session before each test. A test then changes the place through its singletons
 * or by scripted play, lets the session step or run where the change needs time, and reads the
 * result back from the same objects.
 */
#include "VillageTest.h"

#include "engine/display/Layout.h"
#include "game/module/interaction/InteractionGuide.h"
#include "game/module/locations/LocationsModule.h"
#include "game/module/physics/TileSpawnManager.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/World.h"
#include "iso/world/SceneryObject.h"
#include "model/content/Behavior.h"
#include "model/content/Location.h"
#include "platform/Xml.h"

namespace mirel::game {
namespace {

class GroundTest : public VillageTest {
protected:
    static InteractionGuide& guide() { return engine::Command::layout().interactionGuide(); }
    static gpurenderer::World& world() { return gpurenderer::World::instance(); }
    static std::size_t buildableCount() { return place().objectsOf<iso::BuildableObject>().size(); }
};

TEST_F(GroundTest, ATileBlocksWhileAnyVisibleObjectCoversIt) {
    auto& physics = PlacePhysicsManager::instance();
    auto& field = buildableAt(58, 67);
    auto& bush = buildableAt(61, 73);
    EXPECT_TRUE(physics.isAreaBlockingAll(0, 58, 67, 60, 69));

    // The bush moves onto a tile that the field already covers, so two objects share 59, 68. Once
    // the field is hidden, that tile alone still blocks, which shows that hiding one object does
    // not free a tile that another one stands on.
    bush.moveTo(59, 68);
    EXPECT_TRUE(isOpen(61, 73));
    field.setIsVisible(false);
    EXPECT_FALSE(physics.isAreaBlockingAll(0, 58, 67, 60, 69));
    EXPECT_EQ(PhysicsFilter::getCollidingTiles(58, 67, 60, 69), (std::vector<CollisionPoint>{{59, 68}}));

    // One covered tile is enough here, while the "all" variant above needs every tile covered. The
    // answer turns only when the bush, the last cover, is removed.
    EXPECT_TRUE(physics.isAreaBlockingAny(0, 58, 67, 60, 69));
    place().removeGOB(bush.objectId());
    EXPECT_FALSE(physics.isAreaBlockingAny(0, 58, 67, 60, 69));
    EXPECT_TRUE(physics.isAreaBlockingAny(0, 127, 0, 129, 1));
}

TEST_F(GroundTest, TheGhostSnapsToWholeTilesAndFitsOnlyFreeGround) {
    const auto ghost =
        create<engine::GameObject>(engine::GameObject::Setup{.objectId = "ghost", .x = 64, .y = 66});
    guide().pendingCursorGob = ghost;
    guide().setDefaultDecalProperties("", 2, 2, 1, 0, 0, 0);
    guide().setState("MODE_MOVING_EVEN");
    session.runFor(100ms);
    EXPECT_EQ(Point(ghost->x(), ghost->y()), Point(64, 66));
    EXPECT_TRUE(guide().getCanPlaceObject());

    // The first test finds a bush at 61, 73, one tile further on both axes, so the ghost no longer
    // has free ground here. The step lets the guide judge the new position before it is asked.
    place().cursorObjControl().setPos(60, 72);
    session.step();
    EXPECT_FALSE(guide().getCanPlaceObject());

    // Leaving the moving state ends the ghost on the next step. The test keeps its own handle, so
    // it can still ask the ghost whether it was disposed after the guide has let go of it.
    guide().setState("default_playing");
    session.step();
    EXPECT_TRUE(ghost->disposed());
    EXPECT_EQ(guide().pendingCursorGob, nullptr);
}

// A group matches when one of its tags does, or with matchAllTags only when all do. The default
// group stands first in the list, yet holds only when no other matches.
TEST_F(GroundTest, TheFirstGroupThatMatchesHolds) {
    guide().readXML(*platform::parseXml(R"(<table>
      <tags>
        <tag name="heavy"><object><param name="weight" value="5" compareType="greaterThan"/></object></tag>
        <tag name="water" type="tile"><tile tileGroup="water"/></tag>
        <tag name="nowater" type="tile"><tile notId="33"/></tag>
      </tags>
      <mouseStates><state name="test">
        <target id="default"/>
        <target id="sunk" matchAllTags="TRUE"><tag name="heavy"/><tag name="water"/></target>
        <target id="cannot_move"><tag name="heavy"/><tag name="nowater"/></target>
      </state></mouseStates>
    </table>)"));
    guide().setState("test");

    // Weight 9 on style 33 also matches "cannot_move" by its heavy tag, so "sunk" wins only by
    // standing earlier. Weight 5 is not greater than 5, and style 33 is what "nowater" excludes,
    // so the second case falls to the default. On style 1 the "nowater" tag is enough, whatever
    // the weight.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"9", 33, "sunk"}, {"5", 33, "default"}, {"9", 1, "cannot_move"}, {"5", 1, "cannot_move"}};
    for (const auto& [weight, style, group] : cases) {
        settler().addData("weight", weight);
        guide().setCursorData({.playGob = &settler(), .index = style});
        EXPECT_EQ(guide().currentGroup()->name, group) << weight << " on " << style;
    }
    EXPECT_FALSE(guide().takesTaps());
}

TEST_F(GroundTest, ShroudFollowsTheMaskOfItsTile) {
    auto& spawner = engine::Command::layout().tileSpawnManager();
    spawner.addTileSpawnSet({TileSpawnSet::TOP_SHROUD1, {"777:1"}, 1, 0, 0.25});
    spawner.addTileSpawnSet({TileSpawnSet::BOTTOM_SHROUD1, {"777:1"}, 0, 0, 0});

    // Mask 2 comes again after mask 3 has cleared the tile, so the piece has to return, and has to
    // be one piece and not a second on top of an old one.
    const std::pair<int, int> piecesByMask[] = {{2, 1}, {5, 1}, {3, 0}, {2, 1}, {1, 0}};
    for (const auto& [mask, pieces] : piecesByMask) {
        world().getMap()->getTileMaskMap()->front() = mask;
        spawner.updateSpawnSets(0, 0);
        const auto count =
            std::ranges::count_if(place().objectsOf<iso::SceneryObject>(), [](const auto& piece) {
                return tileOf(*piece) == Point() && piece->tint() == 0xBFBFBF;
            });
        EXPECT_EQ(count, pieces) << "mask " << mask;
    }
}

TEST_F(GroundTest, TheViewGlidesOnAfterADragAndComesToRest) {
    const auto left = [] { return world().camera().getViewableArea().x1; };
    play("drag 600 400 400 400");
    // Taken right at the end of the drag, so that whatever the view moves after this is glide and
    // not drag.
    const int atLift = left();
    session.runFor(1s);
    const int atRest = left();
    session.runFor(1s);

    EXPECT_GT(atRest, atLift + 20);
    EXPECT_EQ(left(), atRest);
}

TEST_F(GroundTest, DebrisGrowsWithPlayAndWithAbsenceUpToItsCap) {
    const auto atFirst = buildableCount();
    // Skipping 80 brings nothing and 91 in all brings one piece, so the interval ends between the
    // two.
    play("skip 80\nwait 500");
    EXPECT_EQ(buildableCount(), atFirst);
    play("skip 11\nwait 500");
    EXPECT_EQ(buildableCount(), atFirst + 1);

    session.quit();
    // The clock moves on between quit and start, so the next session sees the time as absence. It
    // yields two pieces more, far fewer than 200,000 would give at one piece for every 91 or so.
    session.options().epoch += 200'000;
    session.start();
    session.runFor(500ms);
    EXPECT_EQ(buildableCount(), atFirst + 3);

    play("skip 100000\nwait 500");
    const auto atCap = buildableCount();
    EXPECT_GT(atCap, atFirst + 3);
    play("skip 1000\nwait 500");
    EXPECT_EQ(buildableCount(), atCap);
}

TEST_F(GroundTest, AnIntervalOfNothingGrowsNoDebris) {
    const auto savedTime = [] { return model::player().clientData().getStringData("place1_spawn"); };
    const auto before = savedTime();
    for (const char* interval : {"0", "soon"}) {
        // The interval is changed in the loaded model, and placeChanged makes the module take it
        // up. The skip of 100 is longer than the 91 that brought a piece in the test before, so a
        // usable interval would have shown itself in the saved time.
        model::Model::instance().locationCodec().getLocation("place1").behavior->arguments[1] = interval;
        LocationsModule::instance().placeChanged();
        play("skip 100\nwait 100");
        EXPECT_EQ(savedTime(), before);
    }
}

} // namespace
} // namespace mirel::game
