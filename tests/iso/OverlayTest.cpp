/*
 * Checks the layers drawn over the village: the marks of explore mode, the debug grid and the
 * containers of dropped rewards. The tests write the map's mask or switch a grid, run the game,
 * and then count what hangs in the overlay's sprite. The grids are singletons that outlive a
 * change of place, so several tests travel to "place2" to see that they let go of the old one.
 */
#include "VillageTest.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "iso/world/DebugGrid.h"
#include "iso/world/DooberContainer.h"
#include "iso/world/ExploreGrid.h"
#include "platform/display/Stage.h"

namespace mirel::iso {
namespace {

using gpurenderer::World;

class OverlayTest : public VillageTest {
protected:
    // Fixes the two drop times that the last test's seconds are measured against, so that it does
    // not depend on the sample data.
    void SetUp() override {
        start(R"({"Constant": [{"uid": "DOOBER_AUTO_COLLECT_WAIT", "string": "8000"},
                               {"uid": "DOOBER_WAIT_VARIANCE", "string": "2000"}]})");
    }

    /// Leaves only these tiles on the frontier.
    static void setFrontier(std::initializer_list<std::pair<int, int>> tiles) {
        auto& map = *World::instance().getMap();
        auto& mask = *map.getTileMaskMap();
        // Writes straight into the map's mask, row by row with mapWidth() tiles each, and without
        // a range check. Call it before activateExploreGrid(), so that the grid is built from the
        // new mask.
        std::ranges::fill(mask, gpurenderer::Map::REVEALED);
        for (const auto& [x, y] : tiles)
            mask[y * map.mapWidth() + x] = 2;
    }

    // Counts the quads of visible batches directly under the overlay. Other sprites and batches
    // nested deeper are not counted, nor does it matter whether the overlay itself is visible.
    static std::size_t stampsShownIn(const gpu::Sprite& overlay) {
        std::size_t count = 0;
        for (const auto& child : overlay.children())
            if (const auto* batch = dynamic_cast<gpu::QuadBatch*>(child.get()); batch && batch->visible())
                count += batch->numQuads();
        return count;
    }

    static Point cameraTile() { return {World::instance().camera().x(), World::instance().camera().y()}; }
};

// Tiles (68,64) and (69,65) lie in the same cell, so three tiles give two stamps. As one marked
// cell is close by, the camera must not move at all; with only (101,21) left it has to.
TEST_F(OverlayTest, ExploreModeMarksEachCellOnceAndGlidesOnlyToAFarOne) {
    auto& grid = ExploreGrid::instance();
    const Point before = cameraTile();
    setFrontier({{68, 64}, {69, 65}, {100, 100}});
    grid.activateExploreGrid();
    game.runFor(2s);
    EXPECT_EQ(stampsShownIn(*grid.sprite()), 2u);
    EXPECT_EQ(cameraTile(), before);

    grid.deactivateExploreGrid();
    EXPECT_EQ(stampsShownIn(*grid.sprite()), 0u);

    // It glides towards it as far as the edge of the place lets it, which brings it into sight.
    setFrontier({{101, 21}});
    grid.activateExploreGrid();
    game.runFor(2s);
    EXPECT_EQ(cameraTile().x, 102);
    const Point far = gpurenderer::CoordinateConvertor::convertFromTileToScreen({101, 21});
    EXPECT_TRUE(Rectangle(0, 0, display::Stage::instance().stageWidth(), display::Stage::instance().stageHeight())
                    .contains(far));
    EXPECT_EQ(stampsShownIn(*grid.sprite()), 1u);
}

TEST_F(OverlayTest, TheRevealPlaysEachTimeAndThenLeaves) {
    auto& grid = ExploreGrid::instance();
    grid.activateExploreGrid();
    // Remembers how many children the active grid has by itself, so that the rest can be counted
    // as selection and reveal. Two are expected while a cell is selected, one while the reveal
    // plays, and none afterwards.
    const auto extras = [&, chunks = grid.sprite()->numChildren()] {
        return grid.sprite()->numChildren() - chunks;
    };
    for (int round = 0; round < 2; ++round) {
        grid.setSelectionQuad(70, 70);
        ASSERT_TRUE(game.runUntil([&] { return extras() == 2; }));
        grid.removeSelection(true);
        game.runFor(200ms);
        EXPECT_EQ(extras(), 1u);
        EXPECT_TRUE(game.runUntil([&] { return extras() == 0; }));
    }
    // Leaves with a selection still open: neither it nor the grid's own children may stay behind.
    grid.setSelectionQuad(70, 70);
    visit("place2");
    EXPECT_EQ(grid.sprite()->numChildren(), 0u);
}

// With the cell at (25,14) forced, column 27 is inside and 28 outside. The same point (28,15) is
// valid again once the call without arguments lifts the force, so nothing else had ruled it out.
TEST_F(OverlayTest, AForcedCellIsTheOnlyValidOne) {
    auto& grid = ExploreGrid::instance();
    grid.setForceExplorationSelection(25, 14);
    EXPECT_TRUE(grid.isValidExplorationPoint(27, 15));
    EXPECT_FALSE(grid.isValidExplorationPoint(28, 15));
    EXPECT_FALSE(grid.isValidExplorationPoint(23, 15));
    grid.setForceExplorationSelection();
    EXPECT_TRUE(grid.isValidExplorationPoint(28, 15));
}

// The argument picks one of two views and each call flips that view. Only the view for false draws
// stamps here, and the sprite leaves its parent when both are off.
TEST_F(OverlayTest, TheDebugGridFollowsItsViewsAndThePlace) {
    auto& grid = DebugGrid::instance();
    grid.toggleGrid(true);
    EXPECT_EQ(stampsShownIn(grid.sprite()), 0u);
    grid.toggleGrid(false);
    EXPECT_GT(stampsShownIn(grid.sprite()), 0u);

    const auto layersAtHome = grid.sprite().numChildren();
    visit("place2");
    EXPECT_LT(grid.sprite().numChildren(), layersAtHome);

    grid.toggleGrid(false);
    grid.toggleGrid(true);
    EXPECT_FALSE(grid.sprite().parent());
}

// The second drop falls 3 s after the first, and the container must wait for it. It is still there
// 13.5 s after the first drop and gone one second later.
TEST_F(OverlayTest, ADropContainerOutlastsItsLastDrop) {
    const auto& scalars = model::Model::instance().playerScalarCodec();
    const auto container = create<DooberContainer>();
    EXPECT_LT(cameraTile().distanceTo({container->x(), container->y()}), 0.1);

    container->addDoober(scalars, "WOOD", 1);
    game.runFor(3s);
    container->addDoober(scalars, "WOOD", 1);
    game.runFor(10.5s);
    EXPECT_FALSE(container->disposed());
    game.runFor(1s);
    EXPECT_TRUE(container->disposed());
}

} // namespace
} // namespace mirel::iso
