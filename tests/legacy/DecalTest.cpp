/*
 * Checks how decals are placed, stacked, scaled and drawn onto tile canvases, and how effect
 * settings and the effect queue behave. The drawing tests add decals to a manager, have it render
 * one tile onto a black canvas and read back the middle pixel. The manager reports the cells that
 * need a redraw to a recorder, which the tests inspect. The effect queue is static and so shared
 * by all tests in the process.
 */
#include "IsoTest.h"
#include "engine/GameTime.h"
#include "legacy/decals/DecalEffect.h"
#include "legacy/iso/decals/DecalManager.h"
#include "legacy/iso/terrain/CanvasStack.h"

namespace mirel::legacy {
namespace {

// Stands in for the terrain and keeps each reported region in order of arrival.
struct DirtyCells : IDirtyTiles {
    void dirtyTilesInRegion(const IntRect& cells) override { marked.push_back(cells); }
    std::vector<IntRect> marked;
};

class Decals : public IsoTest {
protected:
    std::shared_ptr<IsoDecal> decal(std::uint32_t argb, int depth, Rectangle cells) {
        return std::make_shared<IsoDecal>(solid(argb, 8), depth, cells);
    }

    /// The tile's canvas after the manager drew its decals, read at the cell's middle.
    std::uint32_t drawnAt(DecalManager& manager, std::uint32_t x, std::uint32_t y, int unit = 8) {
        CanvasStack canvas(unit, unit);
        // The canvas starts opaque black, so reading 0xFF000000 back means that no decal covered
        // the cell.
        canvas.setActive(solid(0xFF000000, unit));
        manager.renderDecals(IsoTile{.worldX = x, .worldY = y}, canvas, 0);
        return canvas.active->getPixel32(unit / 2, unit / 2);
    }

    // Declared before the manager, which is given a reference to it, so it is destroyed after the
    // manager.
    DirtyCells _dirty;
    DecalManager _manager{_dirty};
};

// Bounds grow to whole cells: 0.5 to 1.5 covers cells 0 up to 2. An overlap of a thousandth is
// dropped, so 2.999 to 5.001 gives 3 up to 5.
TEST_F(Decals, CellBoundsIgnoreSliversAtEitherEnd) {
    const std::pair<Rectangle, IntRect> cases[] = {
        {{0.5, 0.5, 1, 1}, {0, 0, 2, 2}},
        {{3, 3, 2, 1}, {3, 3, 5, 4}},
        {{2.999, 0, 2.002, 1}, {3, 0, 5, 1}},
    };
    for (const auto& [cells, bounds] : cases)
        EXPECT_EQ(decal(0xFFFFFFFF, 0, cells)->worldIntRect, bounds);
}

TEST_F(Decals, TheDeeperDecalLiesOnTopAndIsFoundFirst) {
    _manager.setDecalResolution(8);
    const auto low = decal(0xFFFF0000, 1, {2, 2, 2, 2});
    const auto high = decal(0xFF0000FF, 5, {3, 3, 1, 1});
    // The deeper decal is added first, so it can only end up on top through its depth, not through
    // the order of adding.
    _manager.addDecal(high);
    _manager.addDecal(low);
    EXPECT_EQ(_dirty.marked.back(), (IntRect{2, 2, 4, 4}));
    EXPECT_EQ(drawnAt(_manager, 3, 3), 0xFF0000FFu);
    EXPECT_EQ(drawnAt(_manager, 2, 3), 0xFFFF0000u);
    EXPECT_EQ(_manager.getDecalUnderPoint({3.5, 3.5}), high);
    EXPECT_EQ(_manager.getDecalUnderPoint({2.5, 3.5}), low);
    EXPECT_EQ(_manager.getDecalUnderPoint({5.5, 5.5}), nullptr);

    // Covers 6.5 to 6.8 inside cell 6. The lookup has to test the exact rectangle and not just the
    // cell.
    const auto exact = decal(0xFF00FF00, 9, {6.5, 6.5, 0.3, 0.3});
    _manager.addDecal(exact);
    EXPECT_EQ(_manager.getDecalUnderPoint({6.1, 6.1}), nullptr) << "inside its cell, outside its rectangle";

    _manager.setHideDecals(true);
    EXPECT_EQ(drawnAt(_manager, 3, 3), 0xFF000000u);
    _manager.setHideDecals(false);
    _manager.removeDecal(high);
    EXPECT_EQ(drawnAt(_manager, 3, 3), 0xFFFF0000u);
}

TEST_F(Decals, AMoveKeepsTheScaledPictureAndANewSizeRemakesIt) {
    _manager.setDecalResolution(8);
    const auto moving = decal(0xFFFF0000, 0, {1, 1, 1, 1});
    _manager.addDecal(moving);
    drawnAt(_manager, 1, 1);
    const Picture scaled = moving->scaledImage();
    // Forgets the region marked by addDecal, so that only the move is counted.
    _dirty.marked.clear();
    _manager.updateDecalPosition(moving, {4, 4, 1, 1});
    // The old cells are marked as well as the new ones, or the picture would stay behind where it
    // was.
    EXPECT_EQ(_dirty.marked, (std::vector<IntRect>{{1, 1, 2, 2}, {4, 4, 5, 5}}));
    EXPECT_EQ(drawnAt(_manager, 4, 4), 0xFFFF0000u);
    EXPECT_EQ(moving->scaledImage(), scaled);
    _manager.updateDecalPosition(moving, {4, 4, 2, 1});
    drawnAt(_manager, 4, 4);
    EXPECT_NE(moving->scaledImage(), scaled);
}

TEST_F(Decals, AVeryWideDecalIsSqueezedAndItsFarCellsGetNothing) {
    _manager.setDecalResolution(46);
    // At 46 pixels a cell, 100 cells would need 4600 pixels.
    _manager.addDecal(decal(0xFFFF0000, 0, {0, 0, 100, 1}));
    EXPECT_EQ(drawnAt(_manager, 61, 0, 46), 0xFFFF0000u);
    EXPECT_EQ(drawnAt(_manager, 63, 0, 46), 0xFF000000u);
}

TEST_F(Decals, EffectSettingsKeepTheirDefaultsForEmptyValues) {
    // Brings the game clock up to date first; the lifetime is stored as an end time, now + 250,
    // and compared exactly.
    engine::GameTime::update();
    const double now = engine::GameTime::currentTimeMS();
    DecalSettings settings;
    settings.setup({{"lifetime", "250"}, {"moveWithObject", "true"}, {"alpha", ""}, {"zDepth", "3"}});
    EXPECT_EQ(settings.lifetime, now + 250);
    EXPECT_FALSE(settings.moveWithObject) << "only 1 is true";
    EXPECT_EQ(settings.alpha, 1);
    EXPECT_EQ(settings.zDepth, 3);
    // Zero or less means no end, stored as -1 and not as a time already past.
    for (const char* never : {"0", "-5"}) {
        DecalSettings endless;
        endless.setup({{"lifetime", never}});
        EXPECT_EQ(endless.lifetime, -1);
    }
}

TEST_F(Decals, AnEffectIsQueuedOnceAndTheQueueForgetsTheDead) {
    auto kept = std::make_unique<DecalEffect>();
    auto dying = std::make_unique<DecalEffect>();
    DecalEffect::_addToDirtyQueue(*kept);
    DecalEffect::_addToDirtyQueue(*kept);
    DecalEffect::_addToDirtyQueue(*dying);
    EXPECT_EQ(DecalEffect::queued(), 2u);
    // Destroyed while still queued: the later run must not touch it.
    dying.reset();
    runFor(50ms);
    engine::GameTime::update();
    EXPECT_EQ(DecalEffect::queued(), 0u);
}

} // namespace
} // namespace mirel::legacy
