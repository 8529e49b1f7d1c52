/*
 * Checks where fog is laid, how its batches drift, and whether the clouds in view stay right while
 * the world changes. The first tests use bare tiles and batches; the others run a village, move
 * the camera and count clouds once the fog has settled. Several deliberately act 50 ms after a
 * camera move, before the 500 ms that the helpers allow for settling.
 */
#include "drive/Script.h"
#include "game/module/exploration/RevealMask.h"
#include "game/module/fogofwar/FoWBatch.h"
#include "game/module/fogofwar/FoWModule.h"
#include "game/module/fogofwar/FoWTileHelper.h"
#include "game/module/fogofwar/FoWView.h"
#include "gpurenderer/world/World.h"
#include "iso/VillageTest.h"
#include "platform/AmbientSteps.h"
#include "platform/gpu/Scene.h"

#include <numeric>
#include <set>
#include <sstream>

namespace mirel::game {
namespace {

TEST(FogTiles, AreSortedByTheirDistanceFromOpenGround) {
    std::vector<int> values(30 * 12);
    // The mask works on the vector it is given, so values must outlive it. Tile 5 is open, and 6
    // and 7 carry edge marks.
    const RevealMask mask(values, 30, 12);
    mask.set(5, 5, 1);
    mask.set(6, 5, 3);
    mask.set(7, 5, 7);
    FoWLayerType everyFourth;
    everyFourth.density = 4;
    FoWLayerType everySecond;
    everySecond.density = 2;
    FoWType fog;
    fog.liningDistance = fog.innerDistance = 3;
    // The fog type holds plain pointers to the two layers, which therefore have to live as long as
    // it is used.
    fog.innerFog = {&everyFourth, &everySecond};

    // Distance counts from the last marked tile, at x 7: tile 10 is three away and belongs to the
    // lining, tile 9 is only two away.
    EXPECT_TRUE(FoWTileHelper::isLiningTile(fog, mask, 10, 5));
    EXPECT_FALSE(FoWTileHelper::isLiningTile(fog, mask, 9, 5));
    // The answer is an index into innerFog, or -1 for none. Both 12 and 4 divide by 4, so the
    // first layer takes the tile; 14 divides only by 2, so it falls to the second. At (8, 8) both
    // densities would fit, but the tile is too near the open ground.
    EXPECT_EQ(FoWTileHelper::isValidInnerTile(fog, mask, 12, 4), 0);
    EXPECT_EQ(FoWTileHelper::isValidInnerTile(fog, mask, 14, 4), 1);
    EXPECT_EQ(FoWTileHelper::isValidInnerTile(fog, mask, 8, 8), -1);
    EXPECT_EQ(FoWTileHelper::getFogOffset(mask, 24, 5, {80, 40}), Point(10, 5));
    EXPECT_EQ(FoWTileHelper::getFogOffset(mask, 25, 5, {80, 40}), Point());
}

// One step of 0.125 is an eighth of a turn, and 10 times the sine of 45 degrees is about 7.07. The
// expected points are rounded to 7, hence the tolerance of 0.2. An unknown type does not move at
// all.
TEST(FogBatch, DriftsAlongItsOwnAxesOnly) {
    FoWType fog;
    fog.movementRange = 10;
    fog.movementSpeed = 0.125;
    const std::pair<const char*, Point> cases[] = {
        {"LEFT_RIGHT", {7, 0}}, {"UP_DOWN", {0, -7}}, {"COUNTER_CLOCKWISE", {7, 7}}, {"SIDEWAYS", {0, 0}}};
    for (const auto& [type, expected] : cases) {
        FoWBatch batch(type, fog);
        batch.drift();
        EXPECT_LT(batch.position().distanceTo(expected), 0.2) << type;
    }
}

TEST(FogBatch, KeepsTimeWhileItsStepsAreNotShown) {
    FoWType fog;
    fog.movementRange = 10;
    fog.movementSpeed = 0.125;
    FoWBatch shownEachFrame("CLOCKWISE", fog);
    FoWBatch shownLate("CLOCKWISE", fog);
    for (int frame = 0; frame < 3; ++frame) {
        shownEachFrame.drift();
        // Passing false counts the step but leaves the position alone. The first shown step must
        // then land where four shown steps lead, or a batch that was held back would lag behind.
        shownLate.drift(false);
        EXPECT_EQ(shownLate.position(), Point()) << frame;
    }
    shownEachFrame.drift();
    shownLate.drift(true);
    EXPECT_EQ(shownLate.position(), shownEachFrame.position());
}

// Collects batches depth first. The two casts are independent, so a batch that is itself a sprite
// is still searched for children.
void findBatches(gpu::DisplayObject& object, std::vector<FoWBatch*>& found) {
    if (auto* batch = dynamic_cast<FoWBatch*>(&object))
        found.push_back(batch);
    if (auto* container = dynamic_cast<gpu::Sprite*>(&object))
        for (const auto& child : container->children())
            findBatches(*child, found);
}

class FogTest : public iso::VillageTest {
protected:
    int cloudsAt(double x, double y) {
        gpurenderer::World::instance().camera().move(x, y);
        return settledClouds();
    }

    // Half a second lets the fog finish its pass before the clouds are counted; an earlier count
    // could catch it half done.
    int settledClouds() {
        game.runFor(500ms);
        return FoWModule::instance().getNumFogObjectsInView();
    }
};

/// Each step of the mist paints everything under it again, so all of its batches step in the same frames,
/// only a few times a second, and among the ambient steps in which the world's slow motion shows.
TEST_F(FogTest, AllBatchesStepTogetherAFewTimesASecond) {
    start();
    // A pan stops the drift while it lasts.
    std::ostringstream said;
    drive::Script(game, said).run("drag 600 400 613 393");
    std::vector<FoWBatch*> batches;
    findBatches(gpu::Scene::instance().stage(), batches);
    // With fewer than two batches, stepping together would prove nothing.
    ASSERT_GE(batches.size(), 2u);

    std::vector<int> stepped;
    int steppedOnAmbientSteps = 0;
    std::set<FoWBatch*> moved;
    std::vector<Point> before;
    for (int frame = 0; frame < 120; ++frame) {
        before.clear();
        for (const auto* batch : batches)
            before.push_back(batch->position());
        game.step();
        for (std::size_t i = 0; i < batches.size(); ++i) {
            if (batches[i]->position() != before[i]) {
                moved.insert(batches[i]);
                // Several batches move in the same frame, but the frame is noted once, so the
                // ambient count can be compared with the number of frames.
                if (stepped.empty() || stepped.back() != frame) {
                    stepped.push_back(frame);
                    steppedOnAmbientSteps += platform::AmbientSteps::now();
                }
            }
        }
    }
    // Two seconds of drift: every batch moved, and only in frames a whole number of steps apart.
    EXPECT_EQ(moved.size(), batches.size());
    EXPECT_LE(stepped.size(), std::size_t(120 / FoWView::DRIFT_STEP_FRAMES));
    // A multiple is enough, since a step may leave positions unchanged and go unnoticed. Batches
    // stepping out of phase would show up as a gap that does not divide.
    for (std::size_t i = 1; i < stepped.size(); ++i)
        EXPECT_EQ((stepped[i] - stepped[i - 1]) % FoWView::DRIFT_STEP_FRAMES, 0) << stepped[i];
    EXPECT_EQ(steppedOnAmbientSteps, int(stepped.size()));
}

TEST_F(FogTest, AMoveDuringAPassIsNotForgotten) {
    start();
    const int expected = cloudsAt(20, 20);
    ASSERT_GT(expected, 0);
    cloudsAt(100, 100);
    // Starts a new pass and leaves it unfinished, so that the jump back to (20, 20) arrives in the
    // middle of it. The count must match that of an undisturbed visit.
    gpurenderer::World::instance().camera().move(101, 101);
    game.runFor(50ms);
    EXPECT_EQ(cloudsAt(20, 20), expected);
}

TEST_F(FogTest, RevealingEverythingDuringAPassLeavesNoCloud) {
    start();
    cloudsAt(30, 30);
    gpurenderer::World::instance().camera().move(20, 20);
    game.runFor(50ms);

    const RevealMask mask = *RevealMask::current();
    std::vector<int> tiles(mask.size());
    std::iota(tiles.begin(), tiles.end(), 0);
    // Opens the tiles through a copy of the current mask, which relies on the copy sharing its
    // tiles with the original.
    for (const int tile : tiles)
        mask.set(mask.tileAt(tile).x, mask.tileAt(tile).y, 1);
    // The call passes indices only, so the module has to look up the new state in the mask, even
    // for tiles its running pass has already handled.
    FoWModule::instance().tilesUpdated(tiles);
    EXPECT_EQ(settledClouds(), 0);
}

TEST_F(FogTest, SkipsALayerWithoutTexturesAndLeavesWithThePlace) {
    // Gives the mist an edge layer that names no textures, and the second place a different fog.
    // The other layers must still make clouds in the first place, and none may remain after the
    // visit to the second.
    start(R"({"FogOfWarLayer": [{"uid": "bare", "density": 1}],
              "FogOfWar": [{"uid": "morning_mist", "edgeFog@FogOfWarLayer": ["bare"]}],
              "Location": [{"uid": "place2", "fow": "clear_skies"}]})");
    EXPECT_GT(cloudsAt(20, 20), 0);
    visit("place2");
    EXPECT_EQ(cloudsAt(10, 10), 0);
}

} // namespace
} // namespace mirel::game
