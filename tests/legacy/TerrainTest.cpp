/*
 * Checks the parts that terrain is made of, one at a time and on small inputs: projection and
 * zoom, style art, noise and light maps, blend masks and the choice of blend pieces, vertex light,
 * and the pooled canvas. Tests that depend on a view mode set it before they make a projection,
 * because the projection takes its mode then. Many expected values follow from a tile of 46
 * pixels, the art size in the sloped mode at zoom 1, whose half is 23.
 */
#include "IsoTest.h"
#include "legacy/iso/terrain/CanvasStack.h"
#include "legacy/iso/terrain/IsoTileBlender.h"
#include "legacy/iso/terrain/VertexLighting.h"
#include "platform/Random.h"

namespace mirel::legacy {
namespace {

using engine::ViewModeEnum;
using Mask = IsoTileBlender::Mask;

class Terrain : public IsoTest {
protected:
    /// The mode that projections are made in.
    void useMode(const ViewModeEnum& mode) { _modes.viewChanged(mode); }

    // Serves only to switch the mode; nothing is drawn through it.
    IsoView _modes{nullptr};
};

// Pixels are ARGB with alpha in the top byte, so the shift alone leaves a value from 0 to 255.
std::uint32_t alphaAt(const RasterImage& image, int x, int y) {
    return image.getPixel32(x, y) >> 24;
}

TEST_F(Terrain, ZoomStepsFollowTheModesResolutionLimit) {
    struct Case {
        const ViewModeEnum* mode;
        double zoom;
        int z16, z32, z64, art;
    };
    // At 0.3 the top view cuts 4.8, 9.6 and 19.2 one by one to 4, 9 and 19, while the flat view
    // doubles its 4 to 8 and 16. In the flat, stepped and sloped modes the art is the largest step
    // divided by the root of 2, rounded up to an even number: 64 gives 45.25, so 46. The sloped
    // mode holds its smallest step between 1 and 128.
    const Case cases[] = {
        {&ViewModeEnum::SLOPED, 0.01, 1, 2, 4, 4},     {&ViewModeEnum::SLOPED, 20, 128, 256, 512, 364},
        {&ViewModeEnum::TOP, 0.3, 4, 9, 19, 19},       {&ViewModeEnum::TOP_ROTATED, 0.3, 4, 9, 18, 9},
        {&ViewModeEnum::FLAT_ISO, 0.3, 4, 8, 16, 12},  {&ViewModeEnum::STEPPED, 1, 16, 32, 64, 46},
    };
    for (const Case& c : cases) {
        useMode(*c.mode);
        IsoProjection projection;
        // Zooming elsewhere first makes the second call a real change, so the steps checked come
        // from setZoom() and not from construction.
        projection.setZoom(2);
        projection.setZoom(c.zoom);
        EXPECT_EQ(projection.zoom16, c.z16) << c.zoom;
        EXPECT_EQ(projection.zoom32, c.z32) << c.zoom;
        EXPECT_EQ(projection.zoom64, c.z64) << c.zoom;
        EXPECT_EQ(projection.tileArtSize, c.art) << c.zoom;
    }
}

TEST_F(Terrain, ProjectionCutsEachProductAndInvertsOntoTheGround) {
    useMode(ViewModeEnum::STEPPED);
    IsoProjection projection;
    Point out;
    projection.worldToScreen(0.3, 0.3, 0, out);
    // Each coordinate is cut before the sum: 0.3 * 16 = 4.8 becomes 4, and 4 + 4 = 8. Cutting the
    // sum, 9.6, would give 9.
    EXPECT_EQ(out, Point(0, 8));
    projection.screenToWorld(64, 32, out, IntRect{0, 0, 480, 300});
    // 64 / 32 = 2 is x - y and 32 / 16 = 2 is x + y, so the point is (2, 0).
    EXPECT_EQ(out, Point(2, 0));
    projection.worldToScreen(2, 0, 0, out);
    EXPECT_EQ(out, Point(64, 32));

    projection.setZUnit(-64);
    EXPECT_EQ(projection.getScreenY(0, 0, 1), -64);
    useMode(ViewModeEnum::FLAT_ISO);
    // A new projection is made because the mode has changed. Its height unit is set just the same,
    // yet height does not move a flat point.
    IsoProjection flat;
    flat.setZUnit(-64);
    EXPECT_EQ(flat.getScreenY(0, 0, 1), 0);
}

TEST_F(Terrain, StylesAverageTheirArtAndBuildFlatArtLazily) {
    useMode(ViewModeEnum::SLOPED);
    IsoProjection projection;
    IsoTileStyle style(false, 4);
    style.setProjection(&projection);
    EXPECT_EQ(style.averageColor(), 0x666666u) << "no art yet";
    // Without art the image still has its full size, 46 pixels, but is transparent throughout.
    const Picture first = style.getFlatBitmap();
    EXPECT_EQ(first->width, 46);
    EXPECT_TRUE(std::ranges::all_of(first->data, [](std::uint32_t pixel) { return pixel == 0; }));

    style.processBitmapData(solid(0xFF336699), false);
    EXPECT_EQ(style.averageColor(), 0x336699u);
    EXPECT_EQ(style.getFlatBitmap(), first) << "the same image is cleared and drawn again";
    // The art is only 16 pixels wide; an opaque last pixel shows that it was scaled over the whole
    // 46.
    EXPECT_EQ(first->getPixel32(45, 45), 0xFF336699u);

    IsoTileStyle empty(false, 0);
    empty.processBitmapData(solid(0xFF336699), false);
    EXPECT_EQ(empty.averageColor(), 0u) << "id 0 averages to black";

    style.processBitmapData(solid(0xFF336699, 64), false);
    const Picture preview = style.generateIsoPreview();
    // (32, 16) is the middle of the diamond, so it shows the art.
    EXPECT_EQ(alphaAt(*preview, 32, 16), 0xFFu);
    EXPECT_EQ(alphaAt(*preview, 1, 1), 0u) << "outside the diamond";
}

TEST_F(Terrain, NoiseAndStylesOfTheMap) {
    useMode(ViewModeEnum::SLOPED);
    IsoProjection projection;
    IsoMap big(300, 150, projection);
    big.generateNoiseMaps(5);
    // The noise image is no wider than 199 pixels, whatever the map's width, and repeats beyond
    // that: column 250 reads 250 - 199 = 51. The low 24 bits divided by 0xFFFFFF give a value from
    // 0 to 1.
    EXPECT_EQ(big.noiseOne->width, 199);
    EXPECT_EQ(big.noiseOne->height, 150);
    EXPECT_DOUBLE_EQ(big.getNoise(250, 10), (big.noiseOne->getPixel32(51, 10) & 0xFFFFFF) / double(0xFFFFFF));
    // A position off the map gives 0 instead of wrapping round.
    EXPECT_EQ(big.getNoise(-1, 0), 0);

    // Every cell names style 9, but the map knows only slots 0 to 3, so lookups have to fall back
    // to the invalid style.
    auto map = makeMap(projection, 4, 4, std::vector<std::uint32_t>(16, 9));
    EXPECT_EQ(&map->getStyleAt(1, 1), IsoTileStyle::INVALID_TILE().get());
    EXPECT_FALSE(map->isStepped(3, 3, 1, 0));
    // makeMap() leaves slot 0 null, and importing turns a null there into the shared empty style.
    EXPECT_EQ(map->getTileStyles()[0], IsoTileStyle::EMPTY_TILE());
    map->importStyles({nullptr, std::make_shared<IsoTileStyle>(false, 1)});
    EXPECT_EQ(map->getTileStyles().size(), 4u) << "later slots stay";
    EXPECT_EQ(map->getTileStyles()[0], IsoTileStyle::EMPTY_TILE());
}

TEST_F(Terrain, TheLightMapFollowsReliefHeightAndNoise) {
    useMode(ViewModeEnum::SLOPED);
    IsoProjection projection;
    std::vector<std::uint32_t> heights(25, 128);
    // Index 12 is (2, 2), the middle of the 5 by 5 map, raised by 10 units.
    heights[12] = 138;
    auto map = makeMap(projection, 5, 5, std::vector<std::uint32_t>(25, 1), heights);
    map->updateLightMap();
    EXPECT_TRUE(map->lightMap.empty()) << "vertex light is off";

    map->useVertexLight = true;
    map->lighter.angleStrength = 255;
    map->updateLightMap();
    // The light tells the directions apart: the peak gets 20, the cells to its left and below it
    // 10, the cells to its right and above it -20. The diagonal cell (1, 1) stays at 0.
    EXPECT_DOUBLE_EQ(map->lightMap[12], 20);
    EXPECT_DOUBLE_EQ(map->lightMap[11], 10);
    EXPECT_DOUBLE_EQ(map->lightMap[17], 10);
    EXPECT_DOUBLE_EQ(map->lightMap[13], -20);
    EXPECT_DOUBLE_EQ(map->lightMap[7], -20);
    EXPECT_DOUBLE_EQ(map->lightMap[6], 0);

    map->lighter.angleStrength = 0;
    map->lighter.noiseStrength = 0.5;
    // On level ground and with no angle strength only the noise is left. At strength 0.5 it is
    // centred on 0, so it runs from -0.25 up to, but not including, 0.25.
    map->heightMap.assign(25, 128);
    map->updateLightMap();
    EXPECT_TRUE(std::ranges::all_of(map->lightMap, [](double light) { return light >= -0.25 && light < 0.25; }));
}

TEST_F(Terrain, TheSixteenMasksAreFourShapesTurned) {
    useMode(ViewModeEnum::SLOPED);
    IsoProjection projection;
    IsoTileBlender blender(projection);
    const auto& top = *blender.mask(Mask::TOP);
    // The top mask fades over half a tile, 23 rows. Row 22 keeps 255 / 23 = 11.09, rounded up to
    // 12, and row 23 has nothing.
    EXPECT_EQ(alphaAt(top, 5, 0), 255u);
    EXPECT_EQ(alphaAt(top, 5, 22), 12u);
    EXPECT_EQ(alphaAt(top, 5, 23), 0u);
    const auto& corner = *blender.mask(Mask::TOP_LEFT);
    EXPECT_EQ(alphaAt(corner, 0, 0), 255u);
    EXPECT_EQ(alphaAt(corner, 22, 0), 12u);
    // The corner fades with the distance from (0, 0): (16, 16) is 22.63 away, which leaves 4.1,
    // rounded up to 5.
    EXPECT_EQ(alphaAt(corner, 16, 16), 5u);
    const auto& diamond = *blender.mask(Mask::TOP_LEFT_DIAMOND);
    // The diamond is still solid where x + y is 47 and begins to fade at 48.
    EXPECT_EQ(alphaAt(diamond, 24, 23), 255u);
    EXPECT_EQ(alphaAt(diamond, 24, 24), 232u);
    EXPECT_EQ(alphaAt(diamond, 34, 35), 0u);
    const auto& small = *blender.mask(Mask::TOP_LEFT_SMALL_DIAMOND);
    EXPECT_EQ(alphaAt(small, 0, 0), 255u);
    // The small diamond fades with x + y and cuts fractions: 255 * 22 / 23 = 243.9 gives 243. At
    // (12, 11) the sum is 23 and nothing is left.
    EXPECT_EQ(alphaAt(small, 1, 0), 243u);
    EXPECT_EQ(alphaAt(small, 22, 0), 11u);
    EXPECT_EQ(alphaAt(small, 12, 11), 0u);

    // Each shape turns a quarter clockwise at a time: destination (X, Y) is source (Y, S - 1 - X).
    constexpr int last = 45;
    // Adding the quarter to the base works only while the four turns of a shape stay next to each
    // other in the enum, in clockwise order.
    for (const Mask base : {Mask::TOP, Mask::TOP_LEFT, Mask::TOP_LEFT_DIAMOND, Mask::TOP_LEFT_SMALL_DIAMOND}) {
        const RasterImage* shapes[4];
        for (int quarter = 0; quarter < 4; ++quarter)
            shapes[quarter] = blender.mask(Mask(base + quarter));
        for (const auto& [x, y] : {std::pair(3, 7), std::pair(30, 2), std::pair(12, 40)}) {
            // For (3, 7) a quarter turn reads the source at (7, 42), a half turn at (42, 38) and
            // three quarters at (38, 3).
            EXPECT_EQ(alphaAt(*shapes[1], x, y), alphaAt(*shapes[0], y, last - x)) << base;
            EXPECT_EQ(alphaAt(*shapes[2], x, y), alphaAt(*shapes[0], last - x, last - y)) << base;
            EXPECT_EQ(alphaAt(*shapes[3], x, y), alphaAt(*shapes[0], last - y, x)) << base;
        }
    }
}

TEST_F(Terrain, ABlendLaysTheNeighbourThroughItsMask) {
    useMode(ViewModeEnum::SLOPED);
    IsoProjection projection;
    IsoTileBlender blender(projection);
    IsoTileStyle sand(false, 2);
    sand.setProjection(&projection);
    sand.processBitmapData(solid(0xFFFFFFFF), false);
    // White laid on black makes the mask readable: each colour channel ends up as the mask's
    // alpha, 12 in row 22.
    RasterImage tile(46, 46, 0xFF000000);
    blender.blendFromTop(sand, tile);
    EXPECT_EQ(tile.getPixel32(10, 0), 0xFFFFFFFFu);
    EXPECT_EQ(tile.getPixel32(10, 40), 0xFF000000u);
    EXPECT_EQ(tile.getPixel32(10, 22) & 0xFF, 12u);
}

TEST_F(Terrain, BlendSheetsAreRepackedAndPickAVariationAtRandom) {
    useMode(ViewModeEnum::SLOPED);
    IsoProjection projection;
    IsoTileBlender blender(projection);
    EXPECT_FALSE(blender.read(RasterImage(512, 100))) << "shorter than one band";
    // A refused sheet leaves the masks that were there in use.
    EXPECT_NE(blender.mask(Mask::TOP), nullptr);

    // Eight cells of 64 pixels with a gutter of one each make 8 * 65 = 520, and two rows make 130.
    // read() has to drop the gutters, so the red cell starts at 4 * 65.
    RasterImage guttered(520, 130);
    guttered.fillRect({4 * 65, 0, 64, 64}, 0xFFFF0000);
    ASSERT_TRUE(blender.read(guttered));
    EXPECT_EQ(blender.variations(), 1);
    IsoTileStyle white(false, 2);
    white.setProjection(&projection);
    white.processBitmapData(solid(0xFFFFFFFF), false);
    RasterImage tile(46, 46, 0xFF000000);
    blender.blendFromTop(white, tile);
    EXPECT_EQ(tile.getPixel32(20, 20), 0xFFFFFFFFu) << "the top cell is wholly red, so wholly laid";

    // Without gutters a band is 128 pixels high, so 256 make two variations. Only the second has a
    // filled top cell, which tells the two apart in the blended tile.
    RasterImage twoBands(512, 256);
    twoBands.fillRect({4 * 64, 128, 64, 64}, 0xFFFF0000);
    ASSERT_TRUE(blender.read(twoBands));
    EXPECT_EQ(blender.variations(), 2);
    // Fixes the random number for one blend. With two variations 0.2 * 2 = 0.4 picks the first,
    // which lays nothing, and 0.7 * 2 = 1.4 the second, which covers the tile.
    const auto blendWith = [&](double chance) {
        const Tracked owner;
        platform::Random::replace({&owner, [chance] { return chance; }});
        RasterImage target(46, 46, 0xFF000000);
        blender.blendFromTop(white, target);
        return target.getPixel32(20, 20);
    };
    EXPECT_EQ(blendWith(0.2), 0xFF000000u);
    EXPECT_EQ(blendWith(0.7), 0xFFFFFFFFu);
}

TEST_F(Terrain, VertexLightWeightsSpreadTheCorners) {
    VertexLighting lighting;
    lighting.setTileSize(46);
    const RasterImage& topLeft = *lighting.topLeftWeights();
    const RasterImage& bottomRight = *lighting.bottomRightWeights();
    // Red is the weight of the triangle's own corner, green that of the top-right and blue that of
    // the bottom-left corner. The maps are half the tile, 23 pixels, so a step is 255 / 23 =
    // 11.09: at (22, 0) red is 0x0B, or 11, and green 0xF3, or 243.
    EXPECT_EQ(topLeft.getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(topLeft.getPixel32(22, 0), 0xFF0BF300u);
    EXPECT_EQ(topLeft.getPixel32(0, 22), 0xFF0B00F3u);
    EXPECT_EQ(topLeft.getPixel32(11, 11), 0xFF0C7979u);
    EXPECT_EQ(bottomRight.getPixel32(22, 22), 0xFFE80B0Bu);
    // The halves part between x + y = 22, which is the top-left one's, and 23, which is the
    // bottom-right one's.
    EXPECT_EQ(bottomRight.getPixel32(12, 11), 0xFF008777u);
    EXPECT_EQ(topLeft.getPixel32(22, 22), 0u) << "each half is transparent where the other has pixels";
}

TEST_F(Terrain, VertexLightInterpolatesBetweenTheFourCorners) {
    VertexLighting lighting;
    lighting.setTileSize(46);
    // Adding white light to a black tile makes each channel show the light itself: 0.8 * 255 =
    // 204.
    lighting.setMode("add");
    lighting.setRGB(1, 1, 1);
    RasterImage tile(46, 46, 0xFF000000);
    // One transparent pixel, to show later that light does not fill holes in a tile.
    tile.setPixel32(23, 0, 0);
    // The corners go clockwise from the top left: top left, top right, bottom right, bottom left.
    lighting.applyLight(tile, 0.8, 0.4, 0.1, 0.2);
    const auto red = [&](int x, int y) { return int(tile.getPixel32(x, y) >> 16 & 0xFF); };
    EXPECT_NEAR(red(0, 0), 204, 4) << "top-left corner";
    EXPECT_NEAR(red(44, 0), 102, 6) << "top-right corner";
    EXPECT_NEAR(red(44, 44), 26, 6) << "bottom-right corner";
    EXPECT_NEAR(red(0, 44), 51, 6) << "bottom-left corner";
    const int middle = red(22, 22);
    EXPECT_GT(middle, 26);
    EXPECT_LT(middle, 204);
    EXPECT_EQ(tile.getPixel32(23, 0), 0u) << "coverage stays";

    VertexLighting odd;
    // Half of 45 is cut to 22, and 22 pairs of pixels light columns 0 to 43 only.
    odd.setTileSize(45);
    odd.setMode("add");
    RasterImage oddTile(45, 45, 0xFF000000);
    odd.applyLight(oddTile, 0.5, 0.5, 0.5, 0.5);
    EXPECT_EQ(oddTile.getPixel32(44, 20), 0xFF000000u) << "an odd size leaves the last column unlit";
    EXPECT_NE(oddTile.getPixel32(43, 20), 0xFF000000u);

    RasterImage grey(46, 46, 0xFF808080);
    // With no mode set the light is laid on as hard light, for which a light of 0 is mid grey.
    VertexLighting neutral;
    neutral.setTileSize(46);
    neutral.applyLight(grey, 0, 0, 0, 0);
    EXPECT_NEAR(int(grey.getPixel32(20, 20) & 0xFF), 0x80, 1) << "hard light of mid grey changes nothing";

    neutral.setMode("multiply");
    neutral.applyLight(grey, 0.3, 0.3, 0.3, 0.3);
    EXPECT_LT(grey.getPixel32(20, 20) & 0xFF, 0x70u) << "multiply darkens";
}

TEST_F(Terrain, TheCanvasCopiesOnWriteAndReusesItsPool) {
    CanvasStack canvas(8, 8);
    const Picture shared = solid(0xFF0000FF, 8);
    canvas.setActive(shared);
    // The active picture is borrowed, so the first write goes to a copy and the caller's picture
    // keeps its blue.
    canvas.copyPixels(*solid(0xFFFF0000, 8), {0, 0, 4, 4});
    EXPECT_EQ(shared->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(canvas.active->getPixel32(0, 0), 0xFFFF0000u);
    // With no change in between, a second clone() gives the same picture again. Only the working
    // copy counts as pooled.
    EXPECT_EQ(canvas.clone(), canvas.clone());
    EXPECT_EQ(canvas.pooled(), 1u);

    canvas.clean();
    canvas.setActive(shared);
    const display::ColorMatrix identity = display::ColorTransform().toMatrix();
    // Holding the pictures here keeps them alive, so equal pointers later mean real reuse and not
    // new memory at an old address.
    std::vector<Picture> first;
    for (int i = 0; i < 3; ++i) {
        canvas.applyColorMatrix(identity);
        first.push_back(canvas.active);
    }
    // clean() gives the pictures back to the pool, and the next round takes them in the same order
    // without making new ones.
    canvas.clean();
    canvas.setActive(shared);
    for (int i = 0; i < 3; ++i) {
        canvas.applyColorMatrix(identity);
        EXPECT_EQ(canvas.active, first[std::size_t(i)]);
    }
    EXPECT_EQ(canvas.pooled(), 3u);

    // claim() hands the active picture over for good, so it leaves the pool and later writes
    // cannot touch it: 3 becomes 2.
    EXPECT_EQ(canvas.claim(), first[2]);
    EXPECT_EQ(canvas.pooled(), 2u);
    canvas.setActive(shared);
    EXPECT_EQ(canvas.claim(), shared) << "a borrowed picture is handed back, the pool untouched";
    EXPECT_EQ(canvas.pooled(), 2u);

    canvas.setActive(shared);
    // At half scale the picture covers only the top left 4 by 4 pixels, so (6, 6) lies outside it.
    canvas.applyTransform(Matrix::scaling(0.5, 0.5));
    EXPECT_EQ(canvas.active->getPixel32(6, 6), 0u) << "uncovered parts are transparent";
}

TEST_F(Terrain, RepeatingTheRightSideRepeatsTheBottomRow) {
    RasterImage source(4, 4, 0xFF000000);
    source.fillRect({0, 3, 4, 1}, 0xFFFFFFFF);
    // Painted last, the green column also takes the corner (3, 3). White at (0, 0) therefore means
    // that the bottom row was repeated; the right column would give green.
    source.fillRect({3, 0, 1, 4}, 0xFF00FF00);
    CanvasStack bottom(4, 4);
    CanvasStack right(4, 4);
    bottom.repeatBottomPixels(source, {0, 0, 4, 4});
    right.repeatRightSidePixels(source, {0, 0, 4, 4});
    EXPECT_EQ(bottom.active->data, right.active->data);
    EXPECT_EQ(right.active->getPixel32(0, 0), 0xFFFFFFFFu);
}

// Puts chosen styles around one tile and asks the map which mask shapes it would blend onto it, in
// the order in which they are listed.
class BlendSelection : public Terrain {
protected:
    /// A 7 by 7 map of style 1 with the named cells around the middle, (3, 3), set.
    std::vector<IsoTileBlender::Mask> piecesWith(const std::vector<std::tuple<int, int, std::uint32_t>>& cells,
                                                 std::uint32_t middle = 1) {
        std::vector<std::uint32_t> ids(49, 1);
        // Index 24 is 3 + 3 * 7, the middle. A cell given as (0, -1) lands at 3 + 2 * 7 = 17,
        // right above it.
        ids[24] = middle;
        for (const auto& [dx, dy, id] : cells)
            ids[std::size_t(3 + dx + (3 + dy) * 7)] = id;
        _map = makeMap(_projection, 7, 7, ids);
        std::vector<std::shared_ptr<IsoTileStyle>> styles = _map->getTileStyles();
        // Adds styles without art to the four that makeMap() set up. The ids have to rise, because
        // resize() to a smaller id would cut off the slots filled before.
        for (std::uint32_t id : {4u, 5u, 6u}) {
            styles.resize(id + 1);
            styles[id] = std::make_shared<IsoTileStyle>(false, id);
        }
        _map->importStyles(styles);
        // The index and the position describe the same cell and have to agree.
        IsoTile tile{.index = 24, .worldX = 3, .worldY = 3};
        std::vector<IsoTileBlender::Mask> masks;
        for (const auto& piece : _map->selectBlendPieces(tile, *_map->styleOfId(middle)))
            masks.push_back(piece.mask);
        return masks;
    }

    // Declared before the map, which is made with a reference to it, so that it is destroyed after
    // the map.
    IsoProjection _projection;
    std::shared_ptr<IsoMap> _map;
};

TEST_F(BlendSelection, PicksPiecesByTheNeighboursKeys) {
    using Masks = std::vector<Mask>;
    // Style 2 on two sides and the corner between them makes one diamond. One more such cell at
    // the bottom left breaks the shape up into two plain edges.
    EXPECT_EQ(piecesWith({{0, -1, 2}, {-1, 0, 2}, {-1, -1, 2}}), Masks{Mask::TOP_LEFT_DIAMOND});
    EXPECT_EQ(piecesWith({{0, -1, 2}, {-1, 0, 2}, {-1, -1, 2}, {-1, 1, 2}}), (Masks{Mask::TOP, Mask::LEFT}));
    // Style 2 touches the tile at its corner only. The small diamond also needs the cells two
    // steps to the left and two steps up; with one of them missing, the round corner is used.
    EXPECT_EQ(piecesWith({{-1, -1, 2}, {-2, 0, 2}, {0, -2, 2}}), Masks{Mask::TOP_LEFT_SMALL_DIAMOND});
    EXPECT_EQ(piecesWith({{-1, -1, 2}, {-2, 0, 2}}), Masks{Mask::TOP_LEFT});
    EXPECT_EQ(piecesWith({{0, -1, 3}}), Masks{}) << "a stepped neighbour of a sloped tile";
    EXPECT_EQ(piecesWith({{0, -1, 1}}, 2), Masks{}) << "lower keys never blend onto a tile";
    // Style 4 comes before style 6, although its side is not the first one looked at by name.
    EXPECT_EQ(piecesWith({{0, -1, 6}, {1, 0, 4}}), (Masks{Mask::RIGHT, Mask::TOP})) << "sorted by key";
}

TEST_F(BlendSelection, NeverReachesAcrossTheMapsEdgesOrFromANonBlendingStyle) {
    std::vector<std::uint32_t> ids(49, 2);
    // Index 21 is (0, 3) on the left edge. Index 20, one less, is (6, 2) at the far end of the row
    // above, and it holds style 2, so a search by index alone would add a left piece.
    ids[21] = 1;
    _map = makeMap(_projection, 7, 7, ids);
    IsoTile edge{.index = 21, .worldX = 0, .worldY = 3};
    std::vector<Mask> masks;
    for (const auto& piece : _map->selectBlendPieces(edge, *_map->styleOfId(1)))
        masks.push_back(piece.mask);
    EXPECT_EQ(masks, (std::vector<Mask>{Mask::TOP, Mask::BOTTOM, Mask::RIGHT}))
        << "nothing from the left, whose cells lie in the row above";

    // The tile's own style decides here: its neighbours are unchanged and would still offer three
    // pieces.
    _map->styleOfId(1)->blend = 0;
    EXPECT_TRUE(_map->selectBlendPieces(edge, *_map->styleOfId(1)).empty());
}

} // namespace
} // namespace mirel::legacy
