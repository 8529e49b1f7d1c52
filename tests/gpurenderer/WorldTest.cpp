/*
 * Checks the world renderer by what it puts on screen: colours of single pixels, the order of
 * images in their layer, what a tap picks and how long effects last. The fixture bakes its art and
 * enters a place before a test body runs. Tests that read pixels open an offscreen window first
 * and then load a map, while the others look only at objects and the display tree. The camera
 * begins at tile (10, 10), so objects near there are on screen and those near (100, 100) are not.
 */
#include "WorldFixture.h"
#include "gpurenderer/art/ArtDirectory.h"
#include "gpurenderer/map/MapTileHandler.h"
#include "gpurenderer/world/IsoEffect.h"
#include "gpurenderer/world/PoolableImages.h"
#include "platform/Window.h"
#include "platform/display/Stage.h"
#include "platform/gpu/ParticleSystem.h"
#include "platform/gpu/Renderer.h"

namespace mirel::gpurenderer {
namespace {

// Captured pixels hold alpha, red, green and blue from the highest byte down, and these are all
// opaque.
constexpr std::uint32_t RED = 0xFFFF0000;
constexpr std::uint32_t GREEN = 0xFF00FF00;
constexpr std::uint32_t BLUE = 0xFF0000FF;
constexpr std::uint32_t YELLOW = 0xFFFFFF00;
// The spark's circle is white, and its emitter sets green to 0, which leaves red and blue.
constexpr std::uint32_t MAGENTA = 0xFFFF00FF;

class WorldTest : public WorldFixture {
protected:
    WorldTest() {
        bakeArt();
        enterPlace();
    }

    void openWindow() { platform::Window::instance().open({.offscreen = true}); }

    // Updates the world before drawing, so changes made since the last frame are in the picture.
    platform::PixelBuffer capture() {
        world().update();
        return display::Stage::instance().capture();
    }

    std::uint32_t colorAt(Point screen) { return capture().at(toInt(screen.x), toInt(screen.y)); }

    /// Style 1 is green and style 2 yellow.
    void loadMap(platform::PixelBuffer bitmap) {
        // The place in this list is the style number that the map's bitmap uses, hence the empty
        // entry for 0.
        MapTileHandler::instance().setTileStyles({"", "grass", "grass1"});
        artFrom("grass", address("terrain/grass.png"), true);
        artFrom("grass1", address("terrain/grass1.png"), true);
        world().getMap()->setMap(std::move(bitmap));
        ArtDirectory::instance().doPreloading();
        ArtDirectory::instance().objectsComplete();
        // The map counts as loaded once it has a width; until then its tiles can't be read or
        // drawn reliably by the tests.
        ASSERT_TRUE(settle([&] { return world().getMap()->mapWidth() > 0; }));
    }
};

TEST_F(WorldTest, TerrainHasNoSeamsAtAnyZoom) {
    // The map is 300 tiles each way with the camera near its middle, so grass fills the window
    // even at zoom 0.15. A single pixel of another colour between two tiles brings the count below
    // 786432. The uneven camera position keeps tile edges off whole pixels.
    openWindow();
    loadMap({300, 300, 1});
    for (const double zoom : {0.15, 0.37, 0.75, 1.0, 1.5}) {
        camera().zoom(zoom);
        camera().move(149.3, 150.1);
        EXPECT_EQ(std::ranges::count(capture().pixels, GREEN), 1024 * 768) << zoom;
    }
}

TEST_F(WorldTest, TheMapReadsStylesAndMaskFromItsBitmap) {
    openWindow();
    platform::PixelBuffer bitmap(100, 70, 0x120101);
    // Overwrites the start of the first row; the rest stays 0x120101, which is style 1 and
    // revealed. Tile 3 holds 0 itself yet reads as the 2 to its left, while tile 1, with a 0 to
    // its left, reads as empty. Tile 100 lies past the width.
    std::ranges::copy(std::array{0u, 0u, 0x202u, 0u, 7u}, bitmap.pixels.begin());
    loadMap(bitmap);
    auto& map = *world().getMap();

    EXPECT_THAT((Strings{map.getTile(1, 0), map.getTile(2, 0), map.getTile(3, 0), map.getTile(100, 0)}),
                testing::ElementsAre("", "2", "2", ""));
    EXPECT_EQ(map.getTileIdMap()->at(3), 0);
    EXPECT_TRUE(map.isTileRevealed(99, 69));
    EXPECT_FALSE(map.isTileRevealed(2, 0));
    EXPECT_FALSE(map.isTileRevealed(100, 0));
    // The last grid holds what remains of 100 by 70 tiles after 64 each way: 36 by 6, with one
    // quad for each tile.
    EXPECT_EQ(map.determineGridByCoord(99, 69)->numTilesX(), 36);
    EXPECT_EQ(map.determineGridByCoord(99, 69)->numQuads(), 36u * 6);
    EXPECT_EQ(colorAt(screenAt({3, 0})), YELLOW);
    EXPECT_EQ(colorAt(screenAt({4, 0})), GREEN) << "an unknown style shows the first";

    map.setTiles(11, 11, 10, 10, 2);
    // Narrows the map to 12 columns and lengthens it to 130 rows. Column 11 is now the last one
    // and must keep both its style and its mask.
    map.setSize(12, 130);
    EXPECT_EQ(colorAt(screenAt({11, 10})), YELLOW);
    EXPECT_TRUE(map.isTileRevealed(11, 69));
    // Clearing drops the tile ids but leaves a mask map in place.
    map.clear();
    EXPECT_EQ(map.getTileIdMap(), nullptr);
    EXPECT_NE(map.getTileMaskMap(), nullptr);
}

TEST_F(WorldTest, TheFrontObjectCoversInBothLayers) {
    openWindow();
    loadMap({20, 20, 1});
    const auto red = add("red", 11, 11);
    const auto blue = add("blue", 10, 10);
    const auto overlap = [&] { return colorAt(screenAt({10, 10}, {0, -20})); };

    // The zooms go below 0.5 and back, so the objects change between the layer sorted by texture
    // and the one sorted by depth, and must cover each other alike in both.
    for (const double zoom : {1.5, 0.4, 0.75}) {
        camera().zoom(zoom);
        EXPECT_EQ(overlap(), RED) << zoom;
        EXPECT_EQ(red->sortByTexture(), zoom < 0.5);
        EXPECT_EQ(colorAt(screenAt({10, 10}, {-35, -20})), BLUE);

        // The third coordinate outweighs the nearer tile: blue at 5 covers red at 1.
        blue->setPosition(10, 10, 5);
        red->setPosition(11, 11, 1);
        EXPECT_EQ(overlap(), BLUE) << zoom;
        red->setTint(0x800000);
        EXPECT_EQ(overlap(), BLUE) << "a tinted object is sorted, and still stands behind";
        blue->setPosition(10, 10);
        // The tint multiplies the colour: full red times 0x80 of 0xFF leaves 0x80.
        EXPECT_EQ(overlap(), 0xFF800000);
        red->setTint(IsoVisual::NO_TINT);
    }

    red->flip();
    EXPECT_EQ(colorAt(screenAt({11, 11}, {-55, -70})), RED);
    // The arm now points left, and 55 lies past blue's right edge at 50, so the terrain shows.
    EXPECT_EQ(colorAt(screenAt({11, 11}, {55, -70})), GREEN);
    add<IsoEffect>("spark", 0, 0, red.get())->init();
    red->markStateChanged();
    runFor(400ms);
    EXPECT_EQ(colorAt(screenAt({11, 11})), MAGENTA);
}

TEST_F(WorldTest, ObjectsThatMoveInTheSameFrameEndUpInOrder) {
    std::vector<std::shared_ptr<IsoObject>> objects;
    for (int i = 0; i < 12; ++i)
        objects.push_back(add("red", 5 + i, 10));
    // 7 and 12 share no factor, so this deals out each column from 5 to 16 exactly once: object 1
    // goes to 12, object 2 to 7. No update runs in between, so all moves meet in one sort.
    for (int i = 0; i < 12; ++i)
        objects[i]->setPosition(5 + i * 7 % 12, 10);
    world().update();

    std::vector<double> depths;
    // Children are listed in drawing order, so the depths must never fall along the list.
    for (const auto& child : objects[0]->image->parent()->children())
        depths.push_back(static_cast<gpu::Image&>(*child).vertexDepth(0));
    EXPECT_EQ(depths.size(), 12u);
    EXPECT_TRUE(std::ranges::is_sorted(depths));
}

/// Keeps its image through a sort anew, as a walker does.
class Walker : public IsoObject {
public:
    bool keepsVisualWhenSorted() const override { return true; }
    void disposeVisual() override {}
};

// Tells a plain move from a new sort by two counters. When the walker keeps its place, both grow
// by the same amount; when it changes places, changeCount grows by a different amount than
// ownChangeCount.
TEST_F(WorldTest, AWalkerThatKeepsItsPlaceInTheOrderOnlyMoves) {
    camera().zoom(1.5);
    const auto back = add("red", 8, 10);
    const auto walker = add<Walker>("blue", 10, 10);
    const auto front = add("red", 14, 10);
    ASSERT_FALSE(walker->sortByTexture());
    const auto* layer = walker->image->parent();
    const auto order = [&] {
        std::vector<const gpu::DisplayObject*> images;
        for (const auto& child : layer->children())
            images.push_back(child.get());
        return images;
    };
    // These raw pointers serve for all steps, which works because Walker's empty disposeVisual
    // keeps its image and the other two objects never move.
    const std::vector<const gpu::DisplayObject*> walkerBetween{back->image.get(), walker->image.get(),
                                                               front->image.get()};
    const std::vector<const gpu::DisplayObject*> walkerInFront{back->image.get(), front->image.get(),
                                                               walker->image.get()};
    ASSERT_EQ(order(), walkerBetween);

    const struct {
        double x;
        std::vector<const gpu::DisplayObject*> order;
        bool onlyMoved;
    } steps[] = {{11, walkerBetween, true},  {13.9, walkerBetween, true}, {14, walkerInFront, false},
                 {16, walkerInFront, true},  {13, walkerBetween, false},  {8, walkerBetween, true},
                 {7.5, {walker->image.get(), back->image.get(), front->image.get()}, false}};
    for (const auto& step : steps) {
        const auto changes = gpu::DisplayObject::changeCount();
        const auto ownChanges = gpu::DisplayObject::ownChangeCount();
        walker->setPosition(step.x, 10);
        world().update();
        EXPECT_EQ(order(), step.order) << step.x;
        EXPECT_GT(gpu::DisplayObject::ownChangeCount(), ownChanges) << step.x;
        EXPECT_EQ(gpu::DisplayObject::changeCount() - changes == gpu::DisplayObject::ownChangeCount() - ownChanges,
                  step.onlyMoved)
            << step.x;
        EXPECT_EQ(walker->image->x(), walker->projectionRect.x1) << step.x;
    }
}

// Offsets count from red's tile. At (40, -70) lies red's arm, at (40, -50) the gap below it
// through which blue shows, and at (40, -10) neither object.
TEST_F(WorldTest, ATapPicksTheFrontmostPixel) {
    const auto red = add("red", 11, 11);
    const auto blue = add("blue", 10, 10);
    const auto pick = [&](Point offset, bool all = false) {
        return world().getObjectUnderPoint(screenAt({11, 11}, offset), all);
    };
    EXPECT_EQ(pick({40, -70}), red.get());
    EXPECT_EQ(pick({40, -50}), blue.get()) << "under the arm";
    EXPECT_EQ(pick({-40, -70}), blue.get()) << "the trimmed side of the frame";
    EXPECT_EQ(pick({40, -10}), nullptr);

    red->flip();
    // The flip must reach the image before a pick can see it.
    world().update();
    EXPECT_EQ(pick({-40, -70}), red.get());
    EXPECT_EQ(pick({40, -70}), blue.get());

    red->setIsVisible(false);
    EXPECT_EQ(pick({-40, -70}), blue.get());
    // With all set, the pick takes hidden objects in as well.
    EXPECT_EQ(pick({-40, -70}, true), red.get());
}

TEST_F(WorldTest, AnimationsRunOnScreenAndArePickedWhereTheyAre) {
    const auto walker = add("walker", 10, 10);
    EXPECT_FALSE(walker->isAnimating());
    walker->artAssetInstance->setCurrentFrameByLabel("walk");
    walker->markStateChanged();
    world().update();
    const auto movie = std::dynamic_pointer_cast<PoolableAnimatedImage>(walker->image);
    ASSERT_TRUE(movie);
    movie->setCurrentFrame(0);

    // The walk covers 80 pixels in four ticks, 20 for each. At frame 2 the square stands at 40 to
    // 50, so 45 hits it and its old place at 5 is empty.
    runFor(200ms);
    EXPECT_EQ(movie->currentFrame(), 2);
    EXPECT_EQ(world().getObjectUnderPoint(screenAt({10, 10}, {45, 5})), walker.get());
    EXPECT_EQ(world().getObjectUnderPoint(screenAt({10, 10}, {5, 5})), nullptr);

    int runs = 0;
    movie->addEventListener(Event::COMPLETE, this, [&] { ++runs; });
    runFor(550ms);
    EXPECT_EQ(runs, 2);

    camera().move(100, 100);
    runFor(1s);
    // Off screen the object gives its image up, and no further run is counted.
    EXPECT_EQ(walker->image, nullptr);
    EXPECT_EQ(runs, 2);
    camera().move(10, 10);
    world().update();
    EXPECT_EQ(walker->image, movie) << "from the pool";
}

TEST_F(WorldTest, ChildrenFollowTheirParentAndMayOutliveIt) {
    const auto parent = add("blue", 10, 10);
    const auto child = add("red", 5, -7, parent.get());
    const auto grandchild = add("red", 0, 0, child.get());
    parent->setPosition(12, 10);
    parent->setAlpha(0.5);
    world().update();
    // A child's position is an offset in projected pixels, not in tiles. The grandchild sits at
    // (0, 0) of its parent and so ends at the same (5, -7).
    EXPECT_EQ(grandchild->projectionPoint, parent->projectionPoint + Point(5, -7));
    EXPECT_EQ(grandchild->sortIndex, parent->sortIndex);
    EXPECT_EQ(grandchild->image->vertexAlpha(3), 0.5);
    EXPECT_TRUE(parent->containerSprite->contains(grandchild->image.get()));

    // Removed like this, the parent lets its child go and the child stays in the world. With true,
    // the second removal takes the descendants along.
    world().removeObject(*parent);
    world().update();
    EXPECT_EQ(child->attachToObject, nullptr);
    EXPECT_TRUE(child->image->isOnStage());
    world().removeObject(*child, true);
    EXPECT_TRUE(grandchild->disposed());
    EXPECT_THAT(*world().getObjectListByType("IsoObject"), testing::IsEmpty());
    EXPECT_EQ(world().getObjectListByType("Other"), nullptr);
}

TEST_F(WorldTest, AnEffectCountsItsTimeOffScreen) {
    const auto effect = add<IsoEffect>("spark", 100, 100);
    bool completed = false;
    effect->init(true, "center", "", {this, [&] { completed = true; }});
    runFor(1s);
    camera().move(100, 100);
    world().update();
    // One of the emitter's three seconds went by off screen, so two are left. Emission then stops
    // after 2000 ms, but the last particles live 500 ms more: at 2200 ms the effect still runs,
    // and at 2700 ms it is over.
    EXPECT_NEAR(effect->effect->emissionTime(), 2, 0.05);

    runFor(2200ms);
    EXPECT_FALSE(completed) << "its last particles still fly";
    runFor(500ms);
    EXPECT_TRUE(completed);
    EXPECT_THAT(world().getAllObjects(), testing::IsEmpty());
}

TEST_F(WorldTest, ACompletionMayRemoveEverything) {
    // With the art loaded beforehand, the five effects start together and are due to end together.
    ASSERT_TRUE(settle([&] { return art("spark")->ready; }));
    int completions = 0;
    const auto removeAll = [&] {
        ++completions;
        world().removeAllObjects();
    };
    for (int i = 0; i < 5; ++i) {
        const auto effect = create<IsoEffect>();
        effect->artAssetInstance = create<ArtAssetInstance>(art("spark"));
        effect->setPosition(10, 10);
        world().addObject(effect);
        effect->init(true, "center", "", {this, removeAll});
    }
    runFor(5s);
    // The first completion removes the other four, whose callbacks must then stay silent.
    EXPECT_EQ(completions, 1);
}

TEST_F(WorldTest, AnEffectFitsItsParent) {
    const auto parent = add("blue", 10, 10);
    const auto effect = add<IsoEffect>("spark", 9, 9, parent.get());
    effect->init(true, "top", "52x84");
    const auto rect = *parent->artAssetInstance->localRect;
    // The width alone sets the scale, even for the height: the parent's width over the 52 of
    // 52x84.
    EXPECT_EQ(effect->scaleY(), rect.getWidth() / 52.0);
    EXPECT_EQ(Point(effect->x(), effect->y()), Point(0, rect.y1));
    camera().zoom(0.2);
    world().update();
    // Zoom 0.2 would otherwise sort blue by texture, but an object that carries an effect stays in
    // the depth order.
    EXPECT_FALSE(parent->sortByTexture());
}

} // namespace
} // namespace mirel::gpurenderer
