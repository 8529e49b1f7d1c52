/*
 * Runs one small terrain through the tile buffer in each view mode and checks the pictures, the
 * search from screen to terrain, height interpolation, queued edits, scrolling and region queries.
 * build() sets the mode, then makes the projection, the map and the renderer in that order, since
 * each step uses the one before. paint() points the buffer at a view, copies the region out and
 * ends the frame; the searches are tried after it. Edits wait in the buffer until the next
 * setViewTarget().
 */
#include "IsoTest.h"
#include "legacy/iso/renderers/BaseRenderer.h"
#include "legacy/iso/viewBuffer/TileBuffer.h"

namespace mirel::legacy {
namespace {

using engine::ViewModeEnum;

/// A 10 by 10 hill of meadow and sand, with a stepped stone terrace, in a view that shows all of it.
class Renderers : public IsoTest {
protected:
    static constexpr int SIDE = 10;

    // The mode comes first because a projection takes it up when it is made. The buffer is handed
    // plain pointers, so setContext() has to follow every new projection and map.
    void build(const ViewModeEnum& mode, bool vertexLight = false) {
        _modes.viewChanged(mode);
        _projection = std::make_unique<IsoProjection>();
        // Screen y grows downwards, so a negative unit lifts the ground: height 128 lies at 128 *
        // -8 = -1024.
        _projection->setZUnit(-8);
        std::vector<std::uint32_t> ids(SIDE * SIDE, 1);
        std::vector<std::uint32_t> heights(SIDE * SIDE, 128);
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x) {
                const int i = x + y * SIDE;
                // The hill peaks at (4, 5) with 132 and loses one unit for each step along x or y,
                // down to 128: (5, 5) gets 131.
                heights[std::size_t(i)] = 128 + std::uint32_t(std::max(0, 4 - std::abs(x - 4) - std::abs(y - 5)));
                if (x + y > 12)
                    ids[std::size_t(i)] = 2;
                // The terrace's four cells stand 6 units above the level ground. Their x + y is 9
                // at most, so they never meet the sand.
                if (x >= 6 && x <= 7 && y >= 1 && y <= 2) {
                    ids[std::size_t(i)] = 3;
                    heights[std::size_t(i)] = 134;
                }
            }
        }
        _map = makeMap(*_projection, SIDE, SIDE, ids, heights);
        // updateLightMap() reads these settings, so it is called after all of them are in place.
        if (vertexLight) {
            _map->useReliefMap = true;
            _map->useVertexLight = true;
            _map->lighter.angleStrength = 6;
            _map->lighter.heightStrength = 0.5;
            _map->updateLightMap();
        }
        _buffer.setContext(_projection.get(), _map.get());
        _buffer.constructRenderer();
    }

    /// The terrain of the view, rendered through the tile buffer.
    RasterImage paint(const IntRect& view) {
        _view = view;
        _buffer.setViewTarget(_view);
        RasterImage picture(view.getWidth(), view.getHeight());
        _buffer.fillRegion(picture, view);
        _buffer.drawComplete();
        return picture;
    }

    /// Level ground, 128 units up, lies 1024 pixels above the plane.
    IntRect isoView() const { return {-352, -96 - 1024, 352, 320 - 1024}; }

    IsoView _modes{nullptr};
    // Members are destroyed in reverse order, so the buffer goes before the map and the projection
    // it points to.
    std::unique_ptr<IsoProjection> _projection;
    std::shared_ptr<IsoMap> _map;
    TileBuffer _buffer;
    IntRect _view;
};

TEST_F(Renderers, EachModeDrawsTheTerrainAsItsPictureShows) {
    struct Case {
        const ViewModeEnum* mode;
        const char* picture;
        IntRect view;
        bool vertexLight;
    };
    // Ten tiles reach 10 * 32 = 320 pixels to each side of the top corner, and 32 more leave a
    // margin. In the top view they take 10 * 64 = 640.
    const Case cases[] = {
        {&ViewModeEnum::FLAT_ISO, "flat-iso", {-352, 0, 352, 352}, false},
        {&ViewModeEnum::STEPPED, "stepped", isoView(), false},
        {&ViewModeEnum::SLOPED, "sloped", isoView(), true},
        {&ViewModeEnum::TOP, "top", {0, 0, 640, 640}, false},
        {&ViewModeEnum::TOP_ROTATED, "top-rotated", {-352, 0, 352, 672}, false},
    };
    for (const Case& c : cases) {
        _buffer.destroy();
        build(*c.mode, c.vertexLight);
        expectPicture(paint(c.view), c.picture);
    }
}

TEST_F(Renderers, TheSlopedSearchAnswersFalseWhenNothingTakesThePoint) {
    build(ViewModeEnum::SLOPED);
    paint(isoView());
    Point out;
    // On the plane, (32, 160) means x - y = 1 and x + y = 10, so (5.5, 4.5). The point is raised
    // by the peak's 4 units, but the slope there is lower, so only a range is checked.
    ASSERT_TRUE(_buffer.screenToTerrain(32, 160 - 1024 - 4 * 8, out));
    EXPECT_GT(out.x, 2);
    EXPECT_LT(out.x, 8);
    // Just beside the map's top corner no tile's plane takes the point: the tile that came closest answers.
    ASSERT_TRUE(_buffer.screenToTerrain(-27, -1022, out));
    EXPECT_EQ(out, Point(0, 0));
    EXPECT_FALSE(_buffer.screenToTerrain(0, -5000, out)) << "above every tile";
    // A failed search overwrites the point as well, so no earlier answer is left in it.
    EXPECT_EQ(out, Point(-1000, -1000));
}

TEST_F(Renderers, TheSteppedSearchFindsTopFacesAndFailsElsewhere) {
    build(ViewModeEnum::STEPPED);
    paint(isoView());
    auto* tile = _buffer.renderer()->cachedTile(3 + 3 * SIDE);
    ASSERT_NE(tile, nullptr);
    Point out;
    ASSERT_TRUE(_buffer.screenToTerrain(tile->projectionRect.x1 + _projection->zoom32,
                                        tile->projectionRect.y1 + _projection->zoom16, out));
    // The fraction is half the square root of one half, 0.35355, on top of the tile's own 3.
    EXPECT_NEAR(out.x, 3.35355, 1e-4);
    EXPECT_NEAR(out.y, 3.35355, 1e-4);
    EXPECT_FALSE(_buffer.screenToTerrain(0, -5000, out));
    EXPECT_EQ(out, Point(-1000, -1000));
}

TEST_F(Renderers, TheSlopedRendererInterpolatesHeightsOverTriangles) {
    build(ViewModeEnum::SLOPED);
    _map->heightMap[0] = 10;
    _map->heightMap[1] = 20;
    _map->heightMap[SIDE] = 40;
    _map->heightMap[SIDE + 1] = 100;
    // The cell is split from (1, 0) to (0, 1), so the middle is (20 + 40) / 2 = 30 and the corner
    // of 100 has no say. A mean of all four would be 42.5.
    EXPECT_DOUBLE_EQ(_buffer.getZatPoint(0.5, 0.5), 30) << "the middle lies on the diagonal";
    EXPECT_DOUBLE_EQ(_buffer.getZatPoint(0.25, 0.75), 10 + 10 * 0.25 + 30 * 0.75);
    EXPECT_DOUBLE_EQ(_buffer.getZatPoint(0, 1), 40) << "whole positions read the height list";
    EXPECT_DOUBLE_EQ(_buffer.getZatPoint(-3, 0), 10) << "clamped into the map";
}

TEST_F(Renderers, EditsWaitForTheFrameAndEditsOffTheMapAreRefused) {
    build(ViewModeEnum::SLOPED);
    paint(isoView());
    int calls = 0;
    _buffer.setMapTileChangeCallBack({this, [&](std::uint32_t, std::uint32_t, int now, int before) {
                                          EXPECT_EQ(now, 2);
                                          EXPECT_EQ(before, 1);
                                          ++calls;
                                      }});
    _buffer.changeTileId(1, 1, 2);
    _buffer.changeTileId(1, 1, 2);
    _buffer.changeTileId(0, 0, 1);
    _buffer.changeTileZ(5, 5, 140);
    // Column 10 does not exist, and 4000000000 is more than a signed 32-bit number holds. Column
    // 15 of row 0 would be index 15, which is (5, 1), if it were not refused.
    _buffer.changeTileZ(SIDE, 3, 200);
    _buffer.changeTileZ(3, 4000000000u, 200);
    _buffer.changeTileMode(SIDE + 5, 0, 1);
    EXPECT_EQ(_map->idAt(1 + SIDE), 1u) << "nothing changes before the frame";
    EXPECT_EQ(_map->heightMap[55], 131u);

    // The queued edits are carried out here, before the terrain is drawn.
    _buffer.setViewTarget(_view);
    EXPECT_EQ(calls, 1) << "the second edit finds the style already there";
    EXPECT_EQ(_map->idAt(1 + SIDE), 2u);
    EXPECT_EQ(_map->heightMap[55], 140u);
    EXPECT_TRUE(_buffer.heightFieldHasChanged);
    EXPECT_EQ(_map->heightMap.size(), std::size_t(SIDE * SIDE));
    EXPECT_EQ(_map->flagsAt(15), 0u) << "an edit past the last column does not wrap into the next row";
    EXPECT_EQ(_buffer.renderer()->cachedTile(55)->worldZ, 140u) << "the tiles around the corner are reshaped";
}

TEST_F(Renderers, ReAligningKeepsEveryPixelItCan) {
    build(ViewModeEnum::FLAT_ISO);
    _buffer.unit = 64;
    const RasterImage before = paint({10, 10, 490, 310});
    // The corner is cut down to a multiple of 64. The size is in whole units with one to spare:
    // 480 pixels need 8, so 9 * 64 = 576.
    EXPECT_EQ(_buffer.area(), (IntRect{0, 0, 576, 384}));

    paint({30, 10, 510, 310});
    EXPECT_EQ(_buffer.area(), (IntRect{0, 0, 576, 384})) << "a move inside the area changes nothing";

    _view = {100, 10, 580, 310};
    _buffer.setViewTarget(_view);
    EXPECT_EQ(_buffer.area(), (IntRect{64, 0, 640, 384}));
    // The right edge, 580, has passed 576, so the area moves by one unit. Columns 64 to 576 are
    // kept and only the new strip is dirty.
    EXPECT_EQ(_buffer.getDirtyRegions(), (std::vector<IntRect>{{576, 0, 640, 384}}));
    _buffer.drawComplete();
    const RasterImage scrolled = *_buffer.bitmap();

    TileBuffer fresh;
    fresh.setContext(_projection.get(), _map.get());
    fresh.constructRenderer();
    fresh.unit = 64;
    fresh.setViewTarget(_view);
    EXPECT_EQ(scrolled.data, fresh.bitmap()->data) << "scrolling gives what a full redraw gives";
    // The first picture begins at (10, 10), the buffer's bitmap at (64, 0). Pixel (300, 100)
    // therefore lies at (310, 110) on the plane and at (246, 110) in the bitmap.
    EXPECT_EQ(before.getPixel32(300, 100), scrolled.getPixel32(300 + 10 - 64, 100 + 10));
}

TEST_F(Renderers, ARegionQueryWalksBackToFrontAndCropsWhatItOnlyTouches) {
    build(ViewModeEnum::SLOPED);
    std::vector<IsoTile*> tiles;
    const unsigned count = _buffer.renderer()->getTilesInRegion(isoView(), tiles);
    ASSERT_EQ(count, tiles.size());
    ASSERT_GT(count, 50u);
    EXPECT_TRUE(std::ranges::is_sorted(tiles, {}, [](const IsoTile* tile) { return tile->worldX + tile->worldY; }));
    // A margin of 1000 is more than the region's 704 by 416 pixels, so no tile reaches in far
    // enough.
    EXPECT_EQ(_buffer.renderer()->getTilesInRegion(isoView(), tiles, 1000), 0u);
}

} // namespace
} // namespace mirel::legacy
