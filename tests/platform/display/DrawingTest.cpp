#include "DisplayTest.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "platform/display/Compositor.h"
#include "platform/display/DrawingInParts.h"
#include "platform/display/Painter.h"
#include "platform/display/SvgArt.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/Renderer.h"
#include "platform/gpu/Scene.h"
#include "support/Colors.h"

#include <fmt/format.h>

#include <cstdlib>
#include <malloc.h>
#include <set>
#include <thread>

namespace mirel::display {
namespace {

/// The window of these tests.
constexpr int WIDTH = 240;
constexpr int HEIGHT = 140;

auto IsNear(std::uint32_t color) {
    return IsNearColor(color, 3);
}

constexpr std::string_view SAMPLE = R"({
  "symbols": {"lamp": {"frames": 2, "children": [{"rect": [20, 20], "fill": "#f00", "on": 1}, {"rect": [20, 20], "fill": "#0f0", "on": 2}]}},
  "root": {"children": [
    {"children": [{"name": "lamp", "use": "lamp", "frame": 2, "at": [5, 5]}], "at": [5, 5]},
    {"name": "window", "area": [50, 10, 10, 20]},
    {"ellipse": [40, 10, 40, 20], "fill": "#fff", "mask": "window"},
    {"rect": [100, 10, 20, 20], "fill": "#fff", "filters": {"glow": "#ff0", "blur": 8, "strength": 16, "quality": 1}},
    {"blend": "layer", "alpha": 0.5, "children": [{"rect": [10, 50, 30, 20], "fill": "#f00"}, {"rect": [20, 50, 30, 20], "fill": "#fff"}]},
    {"rect": [60, 50, 30, 20], "fill": "#ff8000"},
    {"rect": [70, 50, 10, 20], "fill": "#80ff80", "blend": "darken"},
    {"rect": [100, 50, 20, 20], "fill": "#fff", "tint": "#804000"},
    {"name": "panel", "at": [10, 90], "rect": [30, 30], "fill": "#fff", "stroke": ["#f00", 4], "slice": 8},
    {"name": "title", "text": "<b>Mirel</b>", "at": [140, 10], "size": [100, 40], "fontSize": 28, "color": "#fff", "outline": ["#530", 2]}
  ]}})";

class DrawingTest : public DisplayTest {
protected:
    static void openWindow() {
        platform::Window::instance().open({.width = WIDTH, .height = HEIGHT, .offscreen = true});
    }

    /// Whether the picture as the last frame left it is what a whole drawing of the stage makes. The picture
    /// is forgotten, so that the next frame draws it all again.
    static bool matchesAWholeDrawing(gpu::Renderer& renderer) {
        const auto kept = renderer.readPixels().data;
        renderer.forgetPicture();
        return kept == root().capture().pixels;
    }

    static MovieClip& showSample() {
        const auto clip = play(SAMPLE);
        clip->require("panel").setWidth(150);
        root().addChild(clip);
        return *clip;
    }
};

TEST_F(DrawingTest, TheMovieIsComposedOverTheScene) {
    openWindow();
    gpu::Scene::instance().stage().addChild(std::make_shared<gpu::Image>(WIDTH, HEIGHT, 0x0000FF));
    showSample();
    const auto frame = root().capture();

    const std::tuple<int, int, std::uint32_t, std::string_view> probes[] = {
        {9, 9, 0x0000FF, "the scene"},
        {10, 10, 0x00FF00, "a nested timeline"},
        {55, 20, 0xFFFFFF, "inside the mask"},
        {65, 20, 0x0000FF, "outside the mask"},
        {98, 20, 0xFFFF00, "the glow"},
        {110, 20, 0xFFFFFF, "what glows"},
        {30, 60, 0x8080FF, "a layer fades as a whole"},
        {75, 60, 0x808000, "darken"},
        {110, 60, 0x804000, "a tint"},
        {13, 105, 0xFF0000, "the panel's border"},
        {15, 105, 0xFFFFFF, "which is not stretched"},
        {158, 105, 0xFF0000, "and has moved out"},
    };
    for (const auto& [x, y, rgb, what] : probes)
        EXPECT_THAT(frame.at(x, y), IsNear(0xFF000000 | rgb)) << what;
    EXPECT_GT(std::ranges::count(BitmapData(frame).getVector({140, 10, 100, 40}), 0xFFFFFFFF), 150)
        << "the text";
}

TEST_F(DrawingTest, SoftwareDrawsWhatTheGpuDoes) {
    root().resize(WIDTH, HEIGHT);
    showSample();
    addBox(root(), "", {200, 100, 20, 20}, 0x4080C0).setColorTransform({0.5, 1, 1, 0.5, 0, 40});
    const auto software = root().capture();
    openWindow();
    const auto composed = root().capture();

    int worst = 0;
    for (std::size_t i = 0; i < software.pixels.size(); ++i)
        worst = std::max(worst, channelGap(software.pixels[i], composed.pixels.at(i)));
    EXPECT_LE(worst, 4);
}

TEST_F(DrawingTest, ABoxOfTheStageHoldsWhatTheWholeFrameShowsThere) {
    root().resize(WIDTH, HEIGHT);
    showSample();
    addBox(root(), "", {200.5, 100.25, 20, 20}, 0x4080C0).setColorTransform({0.5, 1, 1, 0.5, 0, 40});
    for (const bool inWindow : {false, true}) {
        if (inWindow)
            openWindow();
        const auto whole = root().capture();
        for (const gpu::PixelRect area : {gpu::PixelRect{0, 0, WIDTH, HEIGHT}, gpu::PixelRect{93, 3, 34, 30},
                                          gpu::PixelRect{130, 5, 100, 50}, gpu::PixelRect{190, 120, 60, 30}}) {
            const auto box = root().capture(area);
            ASSERT_EQ(box.width, area.width);
            ASSERT_EQ(box.height, area.height);
            for (int y = 0; y < area.height; ++y) {
                for (int x = 0; x < area.width; ++x) {
                    const bool onStage = area.x + x < whole.width && area.y + y < whole.height;
                    ASSERT_EQ(box.at(x, y), onStage ? whole.at(area.x + x, area.y + y) : 0xFF000000)
                        << (inWindow ? "in a window" : "in software") << ", at " << area.x + x << " "
                        << area.y + y;
                }
            }
        }
    }
}

TEST_F(DrawingTest, OnlyWhatChangesIsRasterisedAndUploaded) {
    openWindow();
    MovieClip& clip = showSample();
    auto work = [before = std::uint64_t{0}]() mutable {
        platform::FrameLoop::instance().step();
        const int rasters = int(root().rasterCount() - std::exchange(before, root().rasterCount()));
        return std::pair(rasters, platform::Window::instance().renderer().stats().textureUploads);
    };
    EXPECT_GT(work().first, 5);
    EXPECT_EQ(work(), std::pair(0, 0));

    clip.setPosition(3.3, 4);
    clip.setAlpha(0.5);
    clip.setChildHtml("title", "<b>Mirel</b>");
    EXPECT_EQ(work(), std::pair(0, 0));
    clip.setChildHtml("title", "Bread");
    EXPECT_EQ(work(), std::pair(1, 1));

    int rastersWhileShrinking = 0;
    for (int step = 1; step <= 30; ++step) {
        clip.require("title").setScale(1 - step * 0.01);
        rastersWhileShrinking += work().first;
    }
    EXPECT_LE(rastersWhileShrinking, 2);
    work();
    EXPECT_EQ(work(), std::pair(0, 0));
}

TEST_F(DrawingTest, AKeptPictureOfAStillScreenStaysWholeAndSharp) {
    openWindow();
    gpu::Renderer& renderer = platform::Window::instance().renderer();
    renderer.setRetained(true);
    gpu::Scene::instance().stage().addChild(std::make_shared<gpu::Image>(WIDTH, HEIGHT, 0x0000FF));
    MovieClip& clip = showSample();
    auto& large = root().addNew<Bitmap>(std::make_shared<BitmapData>(300, 300, true, 0x80FF0000));
    large.setPosition(120, 70);
    const auto frame = [] {
        platform::Time::advance(platform::FrameLoop::FRAME_TIME);
        platform::FrameLoop::instance().step();
    };
    const auto painted = [&] { return renderer.stats().paintedPixels; };
    frame();
    frame();
    const std::uint64_t rasters = root().rasterCount();

    // Longer than a large picture is kept unseen: the screen shows it all the while.
    int paintedFrames = 0;
    for (int i = 0; i < 5 * platform::FrameLoop::FRAME_RATE; ++i) {
        frame();
        paintedFrames += painted() > 0;
    }
    EXPECT_EQ(paintedFrames, 0);
    clip.setX(1);
    frame();
    EXPECT_GT(painted(), 0);
    EXPECT_EQ(root().rasterCount(), rasters) << "what stayed on the screen is not made again";
    EXPECT_TRUE(matchesAWholeDrawing(renderer));

    // A zoom's last step still stretches the picture of another scale; the frames after it show it sharp,
    // though nothing changes any more.
    auto& title = clip.require("title");
    for (int step = 1; step <= 10; ++step) {
        title.setScale(1 + step * 0.05);
        frame();
    }
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(painted(), 0);
    EXPECT_TRUE(matchesAWholeDrawing(renderer));
}

/// A window with opaque pixels hides what moves in the place beneath it: a frame whose changes it covers
/// wholly is neither painted nor shown. A cover that lets the place show through, or none, or motion that
/// leaves it, paints again, and every picture is what a whole drawing makes.
TEST_F(DrawingTest, AFrameWhoseChangesACoverHidesPaintsNothing) {
    openWindow();
    gpu::Renderer& renderer = platform::Window::instance().renderer();
    renderer.setRetained(true);
    auto& scene = gpu::Scene::instance().stage();
    scene.addChild(std::make_shared<gpu::Image>(WIDTH, HEIGHT, 0x0000FF));
    const auto walker = std::make_shared<gpu::Image>(12, 20, 0xFFC040);
    walker->setY(50);
    scene.addChild(walker);
    showSample();
    auto& screen = root().addNew<Bitmap>(std::make_shared<BitmapData>(WIDTH, HEIGHT, false, 0xFF336699));
    auto& panel = root().addNew<Bitmap>(std::make_shared<BitmapData>(140, 100, false, 0xFFE0C090));
    panel.setPosition(50, 20);
    int step = 0;
    const auto frame = [&](int from, int to) {
        walker->setX(from + 10 * (++step % ((to - from) / 10)));
        platform::Time::advance(platform::FrameLoop::FRAME_TIME);
        platform::FrameLoop::instance().step();
        return renderer.stats().paintedPixels;
    };

    const struct {
        const char* cover;
        Bitmap* shown;
        double alpha;
        /// Where the walker walks, left to right.
        int from;
        int to;
        bool paints;
    } cases[] = {
        {"the screen", &screen, 1, 0, 200, false},
        {"the screen, nearly opaque", &screen, 0.99, 0, 200, true},
        {"the screen again", &screen, 1, 0, 200, false},
        {"a panel, walked under", &panel, 1, 60, 170, false},
        {"a panel, walked out of", &panel, 1, 0, 200, true},
        {"a panel, nearly opaque", &panel, 0.99, 60, 170, true},
        {"none", nullptr, 1, 60, 170, true},
    };
    for (const auto& [what, shown, alpha, from, to, paints] : cases) {
        for (Bitmap* cover : {&screen, &panel}) {
            cover->setVisible(cover == shown);
            cover->setAlpha(alpha);
        }
        frame(from, to);
        frame(from, to);
        int paintedFrames = 0;
        for (int i = 0; i < 20; ++i)
            paintedFrames += frame(from, to) > 0;
        if (paints)
            EXPECT_GT(paintedFrames, 0) << what;
        else
            EXPECT_EQ(paintedFrames, 0) << what;
        EXPECT_TRUE(matchesAWholeDrawing(renderer)) << what;
    }
}

/// Marks the scene's calls before it as what lies beneath a layer that changes more often, as the mist does.
class BeneathMark : public gpu::DisplayObject {
public:
    Rectangle localBounds() const override { return {}; }
    void render(gpu::Painter& painter, const gpu::Placement&) override { painter.renderer().markBeneath(); }
};

/// A world of the window's size beneath a still cloud of mist, its picture beneath marked, with a walker to move.
std::shared_ptr<gpu::Image> addWorldBeneathTheMist() {
    auto& scene = gpu::Scene::instance().stage();
    scene.addChild(std::make_shared<gpu::Image>(WIDTH, HEIGHT, 0x0000FF));
    const auto walker = std::make_shared<gpu::Image>(12, 20, 0xFFC040);
    walker->setY(50);
    scene.addChild(walker);
    scene.addChild(std::make_shared<BeneathMark>());
    const auto cloud = std::make_shared<gpu::Image>(60, 30, 0xE0E8F0);
    cloud->setVertexAlphas(0.5);
    cloud->setPosition({150, 90});
    scene.addChild(cloud);
    return walker;
}

/// The place goes on moving under an opaque window, over a picture of the world beneath its mist: what the
/// window hides of the world is neither painted on the screen nor into that picture, however it moves, nor
/// is the world walked for it, and what moves out from under it, or shows through the window, is; every
/// picture is what a whole drawing makes.
TEST_F(DrawingTest, WhatAWindowHidesOfTheWorldIsNotPaintedBeneathIt) {
    openWindow();
    gpu::Renderer& renderer = platform::Window::instance().renderer();
    renderer.setRetained(true);
    const auto walker = addWorldBeneathTheMist();
    auto& panel = root().addNew<Bitmap>(std::make_shared<BitmapData>(140, 100, false, 0xFFE0C090));
    panel.setPosition(50, 20);
    int step = 0;

    const struct {
        const char* does;
        double alpha;
        /// Where the walker walks, left to right, a step a frame.
        int from;
        int to;
        bool paintsBeneath;
        /// Shown all along, it is made anew in place without a walk.
        bool walked = paintsBeneath;
    } cases[] = {
        {"walks under the window", 1, 60, 170, false},
        {"walks out from under it", 1, 0, 200, true},
        {"walks under it again", 1, 60, 170, false},
        {"walks under it as it fades", 0.99, 60, 170, true, false},
        {"walks under it, opaque again", 1, 60, 170, false},
    };
    for (const auto& [does, alpha, from, to, paintsBeneath, walked] : cases) {
        panel.setAlpha(alpha);
        std::int64_t beneath = 0;
        std::int64_t painted = 0;
        std::uint64_t walks = 0;
        for (int i = 0; i < 22; ++i) {
            walker->setX(from + 10 * (++step % ((to - from) / 10)));
            const std::uint64_t walked = gpu::Scene::instance().walks();
            platform::Time::advance(platform::FrameLoop::FRAME_TIME);
            platform::FrameLoop::instance().step();
            // The first two frames take the window as it now is.
            if (i < 2)
                continue;
            beneath += renderer.stats().paintedBeneath;
            painted += renderer.stats().paintedPixels;
            walks += gpu::Scene::instance().walks() - walked;
        }
        EXPECT_EQ(beneath > 0, paintsBeneath) << does;
        EXPECT_EQ(painted > 0, paintsBeneath) << does;
        // What the window hides, the scene knows from where the walker's call is held, without a walk.
        EXPECT_EQ(walks > 0, walked) << does;
        EXPECT_TRUE(matchesAWholeDrawing(renderer)) << does;
    }
}

/// A screen-large backdrop, such as a minigame's, is drawn with the transparent rim of a texel that its picture
/// has about it: lying beyond the screen's edges, the rim does not keep it from hiding the world, which is
/// neither painted beneath the mist nor on the screen while it moves under the backdrop; on the screen, the
/// rim lets the world show there, and only there: the backdrop still covers the rest, so nothing is painted
/// beneath the mist.
TEST_F(DrawingTest, ABackdropWhoseRimLiesBeyondTheScreenHidesTheWorld) {
    openWindow();
    gpu::Renderer& renderer = platform::Window::instance().renderer();
    renderer.setRetained(true);
    const auto walker = addWorldBeneathTheMist();
    // Of two colours, so that it is a picture, whose texture has an empty rim of a texel about it.
    auto& backdrop = root().addNew<Shape>();
    backdrop.graphics().beginFill(0x604020).drawRect(0, 0, 120, 140).endFill();
    backdrop.graphics().beginFill(0x805030).drawRect(120, 0, 120, 140).endFill();
    int step = 0;

    for (const auto& [where, at, hides] : {std::tuple{"beyond the screen", 0.0, true}, {"on the screen", 0.5, false}}) {
        backdrop.setPosition(at, at);
        std::int64_t beneath = 0;
        std::int64_t painted = 0;
        for (int i = 0; i < 22; ++i) {
            walker->setX(-6 + 10 * (++step % 15));
            platform::Time::advance(platform::FrameLoop::FRAME_TIME);
            platform::FrameLoop::instance().step();
            if (i < 2)
                continue;
            beneath += renderer.stats().paintedBeneath;
            painted += renderer.stats().paintedPixels;
        }
        EXPECT_EQ(beneath, 0) << where;
        EXPECT_EQ(painted == 0, hides) << where;
        EXPECT_TRUE(matchesAWholeDrawing(renderer)) << where;
    }
}

/// A layer that fades is drawn into a target as large as the screen, which goes once no layer is drawn so.
TEST_F(DrawingTest, TheTargetOfAFadingLayerGoesWithTheLayer) {
    openWindow();
    const gpu::Renderer& renderer = platform::Window::instance().renderer();
    auto& layer = root().addNew<Sprite>();
    layer.setBlendMode(BlendMode::LAYER);
    layer.setAlpha(0.5);
    for (const int x : {0, 30})
        layer.addNew<Bitmap>(std::make_shared<BitmapData>(60, 40, false, 0xFF3060C0)).setX(x);
    const auto frame = [] {
        platform::Time::advance(platform::FrameLoop::FRAME_TIME);
        platform::FrameLoop::instance().step();
    };
    frame();
    const std::size_t faded = renderer.textureBytes();
    layer.setAlpha(1);
    frame();
    EXPECT_EQ(faded - renderer.textureBytes(), std::size_t(WIDTH * HEIGHT * 4));
}

/// Each frame walks only the containers that changed, or whose place on the screen did; the others make their
/// last calls again. What shows is what a drawing that walks the whole tree makes.
TEST_F(DrawingTest, AContainerThatStayedAsItWasMakesItsLastCallsAgain) {
    openWindow();
    MovieClip& clip = showSample();
    auto& markers = root().addNew<Sprite>();
    auto& marker = markers.addNew<Sprite>();
    marker.setPosition(200, 100);
    marker.addNew<Bitmap>(std::make_shared<BitmapData>(10, 12, true, 0xFFFFC040));
    addBox(markers, "other", {220, 100, 10, 12}, 0x40C0FF);
    auto& mask = clip.require("window");
    auto& lamp = dynamic_cast<DisplayObjectContainer&>(*clip.children().front()).require("lamp");
    gpu::Renderer& renderer = platform::Window::instance().renderer();
    const auto wholly = [&] {
        Compositor fresh;
        platform::Window::instance().beginFrame();
        gpu::Scene::instance().render(renderer);
        fresh.draw(renderer, root());
        return renderer.readPixels().data;
    };
    const Compositor& kept = root().compositor();
    root().capture();
    root().capture();

    const struct {
        const char* change;
        std::function<void()> make;
        /// Containers walked, at most.
        std::size_t walked;
    } cases[] = {
        {"nothing", [] {}, 0},
        {"a marker bobs", [&] { marker.setY(101); }, 3},
        {"it bobs back", [&] { marker.setY(100); }, 3},
        // Its picture lies on whole pixels: moved by less than half of one, it is drawn as before.
        {"it bobs by a fifth of a pixel", [&] { marker.setY(100.2); }, 2},
        {"and on across half of one", [&] { marker.setY(100.6); }, 3},
        // A rectangle of plain colour is not drawn on whole pixels: it is walked again, the picture not.
        {"the markers move by a fifth of a pixel", [&] { markers.setX(0.2); }, 3},
        {"a lamp deep in the movie moves", [&] { lamp.setX(6); }, 4},
        {"the mask moves", [&] { mask.setX(4); }, 8},
        {"the title says something else", [&] { clip.setChildHtml("title", "Bread"); }, 8},
        {"a marker is tinted", [&] { marker.setColorTransform(ColorTransform::tint(0xFF804000)); }, 3},
        {"the markers fade", [&] { markers.setAlpha(0.5); }, 4},
        {"the markers blend as a layer", [&] { markers.setBlendMode(BlendMode::LAYER); }, 4},
        {"a marker hides", [&] { marker.setVisible(false); }, 3},
        {"the movie moves", [&] { clip.setX(3); }, 20},
    };
    for (const auto& [change, make, walked] : cases) {
        make();
        const auto picture = root().capture().pixels;
        EXPECT_LE(kept.walked(), walked) << change;
        EXPECT_GE(kept.repeated(), 1u) << change;
        EXPECT_TRUE(picture == wholly()) << change;
    }

    // While only the markers move, the movie's pictures are shown all the while, and not made again.
    const std::uint64_t rasters = root().rasterCount();
    for (int second = 0; second < 40; ++second) {
        platform::Time::advance(std::chrono::seconds(1));
        marker.setY(100 + second % 2);
        root().capture();
    }
    EXPECT_EQ(root().rasterCount(), rasters);
    EXPECT_TRUE(root().capture().pixels == wholly());
}

TEST_F(DrawingTest, APictureLongUnseenGivesBackItsTexture) {
    openWindow();
    const gpu::Renderer& renderer = platform::Window::instance().renderer();
    const auto draw = [] { platform::FrameLoop::instance().step(); };
    draw();
    const std::int64_t bare = renderer.textureBytes();
    auto& large = root().addNew<Bitmap>(std::make_shared<BitmapData>(300, 300, true, 0xFFFF0000));
    auto& small = root().addNew<Bitmap>(std::make_shared<BitmapData>(40, 40, true, 0xFF00FF00));
    draw();
    constexpr std::int64_t LARGE_BYTES = 300 * 300 * 4;
    ASSERT_GT(renderer.textureBytes(), bare + LARGE_BYTES);

    // Still on the stage, but hidden: a page that another has replaced.
    large.setVisible(false);
    small.setVisible(false);
    platform::Time::advance(std::chrono::seconds(5));
    draw();
    EXPECT_LT(renderer.textureBytes(), bare + LARGE_BYTES) << "the large picture is forgotten soon";
    EXPECT_GT(renderer.textureBytes(), bare) << "the small one is kept longer";
    platform::Time::advance(std::chrono::seconds(30));
    draw();
    EXPECT_EQ(renderer.textureBytes(), bare);

    const std::uint64_t rasters = root().rasterCount();
    large.setVisible(true);
    draw();
    EXPECT_EQ(root().rasterCount(), rasters + 1);
    EXPECT_GT(renderer.textureBytes(), bare + LARGE_BYTES);
}

TEST_F(DrawingTest, ADrawingLongUnpaintedLetsGoOfItsDocumentAndPaintsAsBefore) {
    openWindow();
    const auto draw = [] { platform::FrameLoop::instance().step(); };
    const auto drawFor = [&](int seconds) {
        for (int second = 0; second < seconds; ++second) {
            platform::Time::advance(std::chrono::seconds(1));
            draw();
        }
    };
    auto& clip = showSample();
    const auto painted = root().capture();
    const std::size_t held = SvgArt::documentsHeld();
    ASSERT_GT(held, 0u);

    // Still shown from its kept pictures, which need no document.
    drawFor(31);
    EXPECT_LT(SvgArt::documentsHeld(), held);
    EXPECT_EQ(root().capture().pixels, painted.pixels);

    // Its pictures forgotten too, it is read and painted again.
    clip.setVisible(false);
    platform::Time::advance(std::chrono::seconds(31));
    draw();
    clip.setVisible(true);
    EXPECT_EQ(root().capture().pixels, painted.pixels);
    EXPECT_GE(SvgArt::documentsHeld(), held);
}

TEST_F(DrawingTest, ABitmapLongUnpaintedLetsGoOfItsPremultipliedCopy) {
    const auto after = [] {
        platform::Time::advance(std::chrono::seconds(1));
        return platform::Time::uptimeMs();
    };
    BitmapData::forgetPremultipliedUnusedSince(after());
    const auto picture = std::make_shared<BitmapData>(3, 2, true, 0x80FF8000);
    picture->setPixel32(1, 1, 0x4000FF00);
    BitmapData first(3, 2, true, 0);
    first.draw(*picture);

    // Painted since the moment, it stays; not since, it goes, once, and paints as before.
    const double painted = platform::Time::uptimeMs();
    after();
    EXPECT_EQ(BitmapData::forgetPremultipliedUnusedSince(painted), 0u);
    EXPECT_EQ(BitmapData::forgetPremultipliedUnusedSince(after()), 1u);
    EXPECT_EQ(BitmapData::forgetPremultipliedUnusedSince(after()), 0u);
    BitmapData again(3, 2, true, 0);
    again.draw(*picture);
    EXPECT_TRUE(again.image().pixels == first.image().pixels);

    // A copy that went with a texture, with a change of the pixels or with its bitmap is not counted: only
    // the one that painting the picture into the two drawings made again.
    picture->premultipliedForTexture();
    BitmapData::drawing(Bitmap(picture), 3, 2)->setPixel32(0, 0, 0xFF0000FF);
    BitmapData::drawing(Bitmap(picture), 3, 2);
    EXPECT_EQ(BitmapData::forgetPremultipliedUnusedSince(after()), 1u);
}

TEST_F(DrawingTest, ABitmapPaintedIntoAKeptPictureLetsGoOfItsCopyWithinSeconds) {
    openWindow();
    const auto draw = [] { platform::FrameLoop::instance().step(); };
    const auto unusedSinceNow = [] {
        return BitmapData::forgetPremultipliedUnusedSince(platform::Time::uptimeMs() + 1);
    };
    unusedSinceNow();
    auto& glowing = root().addNew<Sprite>();
    glowing.addNew<Bitmap>(std::make_shared<BitmapData>(20, 20, true, 0x80FF8000)).setPosition(10, 10);
    glowing.setFilters({GlowFilter{.color = 0x00FF00}});
    draw();
    // Painted in software with its filter, the bitmap made its copy for that.
    EXPECT_EQ(unusedSinceNow(), 1u);

    glowing.setFilters({GlowFilter{.color = 0x0000FF}});
    draw();
    const auto shown = root().capture();
    for (int second = 0; second < 4; ++second) {
        platform::Time::advance(std::chrono::seconds(1));
        draw();
    }
    // Its picture is kept for half a minute, the copy only while it may be painted again soon.
    EXPECT_EQ(unusedSinceNow(), 0u);
    EXPECT_EQ(root().capture().pixels, shown.pixels);
}

TEST_F(DrawingTest, AWindowMadeAheadShowsExactlyAsOneMadeWhenShown) {
    // Gradients, faded strokes, a nine-slice stretched past its art, text and a filter: the panel alone is
    // painted in several bands.
    constexpr std::string_view WINDOW = R"({"root": {"children": [
      {"name": "bg", "at": [12, 20], "slice": 40, "svg": [
        "<radialGradient id='paper' r='.75' cy='.42'><stop offset='.45' stop-color='#fff6df'/><stop offset='1' stop-color='#f1dbab'/></radialGradient>",
        "<rect x='1.5' y='1.5' width='297' height='207' rx='30' fill='#94602f' stroke='#462a17' stroke-width='3'/>",
        "<rect x='5.5' y='5.5' width='289' height='199' rx='26' fill='none' stroke='#e6b678' stroke-width='2' opacity='.7'/>",
        "<rect x='17' y='17' width='266' height='176' rx='17' fill='url(#paper)' stroke='#7d4f27' stroke-width='2.5' stroke-dasharray='7 6'/>"]},
      {"name": "title", "text": "<b>The market</b>", "at": [40, 30], "size": [300, 40], "fontSize": 26, "color": "#fff", "outline": ["#530", 2]},
      {"ellipse": [400, 200, 80, 60], "fill": "#3a7", "filters": {"glow": "#ff0", "blur": 6, "strength": 4, "quality": 1}}
    ]}})";
    const auto makeWindow = [&] {
        auto window = play(WINDOW);
        window->require("bg").setScale(2);
        return window;
    };
    platform::Window::instance().open({.width = 640, .height = 480, .offscreen = true});
    const auto frame = [](bool drawn = true) { platform::FrameLoop::instance().step(drawn); };
    frame();

    const auto ahead = makeWindow();
    root().prepare(*ahead, root());
    const std::uint64_t before = root().rasterCount();
    frame(false);
    EXPECT_EQ(root().rasterCount(), before) << "a frame that is not drawn makes nothing";
    for (int i = 0; i < 200 && root().rasterCount() < before + 3; ++i)
        frame();
    const std::uint64_t made = root().rasterCount();
    ASSERT_GE(made, before + 3);
    root().addChild(ahead);
    const auto shownAhead = root().capture();
    EXPECT_EQ(root().rasterCount(), made) << "all was made ahead";

    root().removeChild(ahead);
    root().addChild(makeWindow());
    const auto shownAtOnce = root().capture();
    EXPECT_GT(root().rasterCount(), made);
    EXPECT_TRUE(shownAhead.pixels == shownAtOnce.pixels);
}

/// A backdrop of a whole screen: gradients under strokes faded as groups, the kind of large drawing that is
/// painted on another thread.
constexpr std::string_view BACKDROP = R"({"root": {"children": [{"name": "bg", "at": [3.5, 2], "size": [512, 384], "svg": [
  "<linearGradient id='wall' x2='0' y2='1'><stop stop-color='#8a5a32'/><stop offset='.55' stop-color='#6e4526'/><stop offset='1' stop-color='#4a2d18'/></linearGradient>",
  "<radialGradient id='glow' cx='.5' cy='.42' r='.7'><stop stop-color='#ffe6a8' stop-opacity='.35'/><stop offset='1' stop-color='#ffe6a8' stop-opacity='0'/></radialGradient>",
  "<rect id='wallVARIANT' width='512' height='384' fill='url(#wall)'/>",
  "<g stroke='#3e2614' stroke-width='2' opacity='.45'><path d='M0 48H512M0 112H512M0 176H512M0 240H512'/></g>",
  "<g stroke='#b07a48' stroke-width='1.5' opacity='.35' fill='none'><path d='M20 75q30 -4 60 0t60 0M300 140q25 -3 50 0t50 0'/></g>",
  "<rect width='512' height='384' fill='url(#glow)'/>"]}]}})";

TEST_F(DrawingTest, ADrawingPaintedOnAnotherThreadIsTheDrawingPaintedHere) {
    struct Case {
        std::string_view name;
        std::string_view movie;
        /// Text and slices are painted on the game's thread only.
        bool apart = true;
    };
    const Case cases[] = {
        {"a backdrop", BACKDROP},
        {"a whole document, blurred",
         R"({"root": {"children": [{"name": "bg", "size": [300, 200], "svg": "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 30 20'><filter id='f'><feGaussianBlur stdDeviation='1.5'/></filter><circle cx='15' cy='10' r='7' fill='#3a7' filter='url(#f)'/></svg>"}]}})"},
        {"text", R"({"root": {"children": [{"name": "bg", "svg": "<text x='4' y='30' font-size='24'>Mirel</text>"}]}})",
         false},
        {"a slice", R"({"root": {"children": [{"name": "bg", "slice": 8, "svg": "<rect width='60' height='60' rx='9' fill='#946'/>"}]}})",
         false},
    };
    for (const auto& [name, movie, apart] : cases) {
        SCOPED_TRACE(name);
        const auto clip = play(movie);
        const DisplayObject& drawing = *clip->require<DisplayObjectContainer>("bg").children().front();
        for (const Matrix& matrix : {Matrix{1, 0, 0, 1, 0, 0}, Matrix{1.37, 0, 0, 0.81, 2.25, -7.5}}) {
            const Rectangle ink = matrix.apply(drawing.contentInk()).inflated(1, 1);
            const int left = int(std::floor(ink.x));
            const int top = int(std::floor(ink.y));
            const gpu::PixelRect area{left, top, int(std::ceil(ink.right())) - left, int(std::ceil(ink.bottom())) - top};
            const auto painting = rasterizingContentApart(drawing, matrix, area);
            ASSERT_EQ(bool(painting), apart);
            if (!painting)
                continue;
            gpu::Pixels painted;
            std::thread([&] { painted = painting(); }).join();
            const gpu::Pixels here = rasterizeContent(drawing, matrix, area);
            EXPECT_EQ(painted.width, here.width);
            EXPECT_TRUE(painted.data == here.data);
            EXPECT_GT(std::ranges::count_if(here.data, [](std::uint32_t pixel) { return pixel != 0; }), 1000);
        }
    }
}

TEST_F(DrawingTest, AHitTestReadsTheSameCoverageMadeOnAnotherThreadAsMadeAtOnce) {
    const std::string document =
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 300 200'><filter id='f'><feGaussianBlur "
        "stdDeviation='4'/></filter><circle cx='150' cy='100' r='70' fill='#3a7' filter='url(#f)'/><rect x='10' "
        "y='10' width='40' height='20' fill='#a33' opacity='.5'/></svg>";
    const auto ahead = *SvgArt::parse(document);
    const auto here = *SvgArt::parse(document);
    const std::size_t held = SvgArt::documentsHeld();
    ahead->makeCoverageAhead();
    int hits = 0;
    for (double y = -5; y < 210; y += 1.5) {
        for (double x = -5; x < 310; x += 1.5) {
            ASSERT_EQ(ahead->hits({x, y}), here->hits({x, y})) << x << ", " << y;
            hits += here->hits({x, y});
        }
    }
    EXPECT_GT(hits, 5000);
    EXPECT_LT(hits, 20000);
    // Only the one made at once read its document on this thread.
    EXPECT_EQ(SvgArt::documentsHeld(), held + 1);

    // Text is laid out on the game's thread alone.
    const auto text = *SvgArt::parse("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 40'><text x='4' "
                                     "y='30' font-size='24'>Mirel</text></svg>");
    text->makeCoverageAhead();
    (void)text->hits({10, 20});
    EXPECT_EQ(SvgArt::documentsHeld(), held + 2);
}

TEST_F(DrawingTest, ALargeDrawingMadeAheadOnAnotherThreadShowsAsOneMadeWhenShown) {
    platform::Window::instance().open({.width = 640, .height = 480, .offscreen = true});
    const auto frame = [] { platform::FrameLoop::instance().step(true); };
    frame();
    // Each its own art, to the same pixels: a second window of the same art would show the first's picture.
    const auto backdrop = [](std::string_view variant) { return play(replaceAll(BACKDROP, "VARIANT", variant)); };
    const auto shown = [&](bool waitForIt) {
        const auto window = backdrop(waitForIt ? "1" : "2");
        const std::uint64_t apart = root().compositor().paintedApartCount();
        const std::uint64_t made = root().rasterCount();
        root().prepare(*window, root());
        // It starts in the first frame with room.
        for (int i = 0; i < 1000 && root().compositor().paintedApartCount() == apart; ++i)
            frame();
        EXPECT_EQ(root().compositor().paintedApartCount(), apart + 1);
        // Frames go on while it is painted, until one takes it up; or it is shown first, and waited for.
        for (int i = 0; waitForIt && i < 100000 && root().rasterCount() == made; ++i)
            frame();
        EXPECT_EQ(root().rasterCount(), made + (waitForIt ? 1 : 0));
        root().addChild(window);
        const auto picture = root().capture();
        EXPECT_EQ(root().rasterCount(), made + 1) << "it was made once";
        root().removeChild(window);
        return picture;
    };
    const auto takenUp = shown(true);
    const auto waitedFor = shown(false);
    const std::uint64_t apart = root().compositor().paintedApartCount();
    root().addChild(backdrop("3"));
    const auto paintedHere = root().capture();
    EXPECT_EQ(root().compositor().paintedApartCount(), apart);
    EXPECT_TRUE(takenUp.pixels == paintedHere.pixels);
    EXPECT_TRUE(waitedFor.pixels == paintedHere.pixels);
}

/// The title screen and the loading screen are two movies that hold the same art: it is read once, and the
/// second shows the picture that the first made. Another box of the same art is another drawing.
TEST_F(DrawingTest, MoviesThatHoldTheSameArtShareItsPictures) {
    openWindow();
    const auto draw = [] { platform::FrameLoop::instance().step(true); };
    constexpr std::string_view MOVIE = R"({{"files": {{"hill.svg": "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 120 60'><path d='M0 60 Q60 -20 120 60Z' fill='#6cb43f'/></svg>"}},
        "root": {{"children": [{{"svg": "hill.svg"{}}}]}}}})";
    const auto title = play(fmt::format(MOVIE, ""));
    root().addChild(title);
    draw();
    const std::uint64_t rasters = root().rasterCount();
    root().addChild(play(fmt::format(MOVIE, "")));
    draw();
    EXPECT_EQ(root().rasterCount(), rasters);
    root().addChild(play(fmt::format(MOVIE, R"(, "size": [60, 30])")));
    draw();
    EXPECT_EQ(root().rasterCount(), rasters + 1);
}

/// A screen that shows once, such as the title screen, lets its pictures go when it ends; art that another
/// movie still shows keeps its picture.
TEST_F(DrawingTest, PicturesForgottenWithTheirTreeLeaveTheGpuUnlessAnotherShowsThem) {
    openWindow();
    const auto draw = [] { platform::FrameLoop::instance().step(true); };
    const auto textureBytes = [] { return platform::Window::instance().renderer().textureBytes(); };
    constexpr std::string_view MOVIE = R"({{"files": {{
        "hill.svg": "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 120 60'><path d='M0 60 Q60 -20 120 60Z' fill='#6cb43f'/></svg>",
        "sky.svg": "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 300 200'><rect width='300' height='200' fill='#8cd'/></svg>"}},
        "root": {{"children": [{}]}}}})";
    const auto hill = [&] { return play(fmt::format(MOVIE, R"({"svg": "hill.svg"})")); };
    const auto sky = [&] { return play(fmt::format(MOVIE, R"({"svg": "sky.svg", "at": [0, 80]})")); };
    const auto title = play(fmt::format(MOVIE, R"({"svg": "sky.svg", "at": [0, 80]}, {"svg": "hill.svg"})"));
    root().addChild(title);
    root().addChild(hill());
    draw();
    const std::uint64_t rasters = root().rasterCount();
    const std::size_t bytes = textureBytes();

    root().removeChild(title);
    root().forgetPictures(*title);
    EXPECT_LE(textureBytes(), bytes - 300 * 200 * 4) << "the sky, which only the title showed, left the GPU";
    root().addChild(hill());
    draw();
    EXPECT_EQ(root().rasterCount(), rasters) << "the hill, still shown, kept its picture";
    root().addChild(sky());
    draw();
    EXPECT_EQ(root().rasterCount(), rasters + 1) << "the sky is painted anew";
}

/// As another mode opens, the pictures that the screen no longer shows go at once, however small or dear to
/// make, and come back as they were; those it shows stay.
TEST_F(DrawingTest, AnotherModeLetsGoAtOnceOfWhatTheScreenNoLongerShows) {
    openWindow();
    const auto draw = [] { platform::FrameLoop::instance().step(true); };
    const gpu::Renderer& renderer = platform::Window::instance().renderer();
    auto& closed = root().addNew<Bitmap>(std::make_shared<BitmapData>(40, 40, true, 0xFF00FF00));
    auto& shown = root().addNew<Bitmap>(std::make_shared<BitmapData>(30, 30, true, 0x80FF0000));
    shown.setX(100);
    draw();
    const auto painted = root().capture();
    closed.setVisible(false);
    platform::Time::advance(std::chrono::milliseconds(17));
    draw();
    const std::int64_t bytes = renderer.textureBytes();
    const std::uint64_t rasters = root().rasterCount();

    root().forgetUnshownPictures();
    EXPECT_LE(renderer.textureBytes(), bytes - 40 * 40 * 4) << "the closed window's picture left the GPU";
    draw();
    EXPECT_EQ(root().rasterCount(), rasters) << "the shown picture is kept";
    closed.setVisible(true);
    draw();
    EXPECT_EQ(root().rasterCount(), rasters + 1);
    EXPECT_EQ(root().capture().pixels, painted.pixels);
}

/// The parchment's middle stretches from a small picture; grain drawn across a middle keeps its detail.
constexpr std::string_view PAPER =
    "<radialGradient id='paper' r='.75' cy='.42'><stop offset='.45' stop-color='#fff6df'/><stop offset='1' "
    "stop-color='#f1dbab'/></radialGradient>"
    "<rect x='1.5' y='1.5' width='{w - 3}' height='{h - 3}' rx='30' fill='#94602f' stroke='#462a17' "
    "stroke-width='3'/>"
    "<rect x='17' y='17' width='{w - 34}' height='{h - 34}' rx='17' fill='url(#paper)' stroke='#7d4f27' "
    "stroke-width='2.5' stroke-dasharray='7 6'/>";
constexpr std::string_view GRAIN = "<path d='M50 {h * 0.4}H{w - 60}M40 {h * 0.6}H{w * 0.7}' stroke='#7d4f27' "
                                   "stroke-width='1.5' opacity='.3'/>";

struct SliceCase {
    std::string_view what;
    std::string_view grain;
    double scale;
    /// Of a texture as large as the panel.
    double mostTexture;
};

void PrintTo(const SliceCase& slice, std::ostream* out) {
    *out << slice.what;
}

class LargeNineSlice : public DrawingTest, public testing::WithParamInterface<SliceCase> {
protected:
    /// The case's panel of 420 x 300 at its scale.
    static std::shared_ptr<MovieClip> panel() {
        const std::string movie = fmt::format(
            R"({{"symbols": {{"panel": {{"params": {{"w": 420, "h": 300}}, "children": [{{"size": ["{{w}}", "{{h}}"],
              "slice": 44, "svg": "{}{}"}}]}}}}, "root": {{"children": [{{"use": "panel", "at": [6, 8]}}]}}}})",
            PAPER, GetParam().grain);
        auto clip = play(movie);
        clip->setScale(GetParam().scale);
        return clip;
    }
};

TEST_P(LargeNineSlice, IsDrawnFromItsSlicesAsItIsPainted) {
    const auto& [what, grain, scale, mostTexture] = GetParam();
    root().resize(640, 480);
    const auto clip = panel();
    root().addChild(clip);
    const auto software = root().capture();
    platform::Window::instance().open({.width = 640, .height = 480, .offscreen = true});
    const gpu::Renderer& renderer = platform::Window::instance().renderer();
    const std::size_t bare = renderer.textureBytes();
    const auto composed = root().capture();

    int worst = 0;
    for (std::size_t i = 0; i < software.pixels.size(); ++i)
        worst = std::max(worst, channelGap(software.pixels[i], composed.pixels.at(i)));
    EXPECT_LE(worst, 2);
    EXPECT_LT(double(renderer.textureBytes() - bare), mostTexture * 420 * scale * 300 * scale * 4);
}

TEST_P(LargeNineSlice, MadeAheadAPieceAtATimeShowsAsPaintedAtOnce) {
    platform::Window::instance().open({.width = 640, .height = 480, .offscreen = true});
    const auto clip = panel();
    const auto drawnBy = [](Compositor& compositor) {
        platform::Window& window = platform::Window::instance();
        window.beginFrame();
        gpu::Scene::instance().render(window.renderer());
        compositor.draw(window.renderer(), root());
        return window.renderer().readPixels().data;
    };
    Compositor whole;
    root().addChild(clip);
    const auto atOnce = drawnBy(whole);
    root().removeChild(clip);

    // Each turn has room for a few looks at the time: its walk takes some, and each piece one more. The
    // picture is shown after one turn, two, or all of them, whatever was made by then.
    std::set<int> turnsToMake;
    for (int room = 1; room <= 12; ++room) {
        for (const int turns : {1, 2, 100}) {
            SCOPED_TRACE(fmt::format("room {}, turns {}", room, turns));
            Compositor ahead;
            drawnBy(ahead);
            int looks = 0;
            const std::function<double()> msLeft = [&] { return looks++ < room ? 1000.0 : 0.0; };
            int turn = 0;
            bool made = false;
            while (!made && turn < turns) {
                looks = 0;
                ++turn;
                made = ahead.prepare(*clip, root(), Rectangle(0, 0, 640, 480), msLeft);
            }
            if (made && turns == 100)
                turnsToMake.insert(turn);
            const std::uint64_t rasters = ahead.rasterCount();
            root().addChild(clip);
            EXPECT_TRUE(drawnBy(ahead) == atOnce);
            root().removeChild(clip);
            EXPECT_EQ(ahead.rasterCount(), rasters + (made ? 0 : 1)) << "what was begun is finished";
        }
    }
    EXPECT_GE(turnsToMake.size(), 3u) << "the pieces come a turn at a time while a turn has room for one";
}

INSTANTIATE_TEST_SUITE_P(Panels, LargeNineSlice,
                         testing::Values(SliceCase{"made at its size", "", 1, 0.5},
                                         SliceCase{"stretched", "", 1.5, 0.5},
                                         SliceCase{"with grain across its middle", GRAIN, 1, 1.1}));

TEST_F(DrawingTest, AChangedBitmapShowsWhereverItIsUsed) {
    openWindow();
    const auto tile = std::make_shared<BitmapData>(2, 1, true, 0xFFFF0000);
    root().addNew<Bitmap>(tile);
    root().addNew<Shape>().graphics().beginBitmapFill(tile).drawRect(10, 0, 20, 5).endFill();
    root().capture();
    tile->setPixel32(1, 0, 0xFF00FF00);
    const auto frame = root().capture();
    EXPECT_THAT(frame.at(1, 0), IsNear(0xFF00FF00));
    EXPECT_THAT(frame.at(26, 3), IsNear(0xFFFF0000));
    EXPECT_THAT(frame.at(27, 3), IsNear(0xFF00FF00));
}

TEST_F(DrawingTest, ADrawingOnANewBitmapIsWhatDrawingOnAnEmptyOneMakes) {
    const auto clip = play(SAMPLE);
    clip->require("panel").setWidth(150);
    const DrawOptions options{.matrix = {0.5, 0, 0, 0.5, 3.25, 1.5}};
    BitmapData empty(130, 80, true, 0);
    empty.draw(*clip, options);
    const auto made = BitmapData::drawing(*clip, 130, 80, options);
    EXPECT_TRUE(made->image().pixels == empty.image().pixels);
    EXPECT_TRUE(made->premultiplied().data == empty.premultiplied().data);
    EXPECT_GT(std::ranges::count_if(made->image().pixels, [](std::uint32_t pixel) { return pixel != 0; }), 2000);
}

TEST_F(DrawingTest, ADrawingPaintedAPartAtATimeIsTheDrawingPaintedAtOnce) {
    const auto clip = play(SAMPLE);
    clip->require("panel").setWidth(150);
    // A clip inside a clip, around a turned and a half-transparent drawing.
    auto& clipped = clip->addNew<Sprite>();
    clipped.setClipRect(Rectangle(0, 0, 60, 40));
    clipped.setPosition(150, 70);
    auto& inner = clipped.addNew<Sprite>();
    inner.setClipRect(Rectangle(10, 5, 45, 40));
    inner.addNew<Shape>().graphics().beginFill(0x2080FF).drawCircle(30, 20, 26).endFill();
    auto& turned = inner.addNew<Shape>();
    turned.graphics().beginFill(0xFFFFFF, 0.6).drawRect(0, 0, 40, 12).endFill();
    turned.setRotation(30);
    turned.setPosition(15, 8);

    for (const Matrix& matrix : {Matrix{0.5, 0, 0, 0.5, 3.25, 1.5}, Matrix{1, 0, 0, 1, -110, -40}}) {
        SCOPED_TRACE(matrix.a);
        BitmapData empty(130, 80, true, 0);
        empty.draw(*clip, {.matrix = matrix});
        DrawingInParts drawing(*clip, 130, 80, {.matrix = matrix});
        int parts = 0;
        for (; !drawing.done(); ++parts) {
            EXPECT_GT(drawing.nextPixels(), 0);
            drawing.paintNext();
        }
        EXPECT_GE(parts, 5);
        const auto made = drawing.finish();
        EXPECT_TRUE(made->image().pixels == empty.image().pixels);
        EXPECT_TRUE(made->premultiplied().data == empty.premultiplied().data);
    }
}

TEST_F(DrawingTest, ADrawingInPartsFollowsItsSourceAsItChanges) {
    struct Change {
        std::string_view name;
        std::function<void(MovieClip&)> make;
        /// Otherwise what it touches is painted again.
        bool startsOver = false;
        /// Only once every part is painted are the parts before and after a change lined up again.
        bool startsOverHalfway = false;
    };
    const Change changes[] = {
        {"a small drawing under another twinkles", [](MovieClip& clip) { clip.children().front()->setScale(0.6); }},
        {"a lamp under others shows another frame, as a pressed button does",
         [](MovieClip& clip) {
             static_cast<DisplayObjectContainer&>(*clip.children().front()).require<MovieClip>("lamp").gotoAndStop(1);
         },
         false, true},
        {"a drawing among others is taken out", [](MovieClip& clip) { clip.removeChildAt(5); }, false, true},
        // Where it was is cleared, though its drawing is no longer there.
        {"the drawing over the rest shrinks",
         [](MovieClip& clip) {
             auto& veil = static_cast<Shape&>(*clip.children().back());
             veil.graphics().clear();
             veil.graphics().beginFill(0xFFFFFF, 0.5).drawRect(0, 0, 20, 10).endFill();
         }},
        {"a drawing over others moves", [](MovieClip& clip) { clip.require("panel").setX(14); }},
        {"a child is added over the rest",
         [](MovieClip& clip) { clip.addNew<Shape>().graphics().beginFill(0x4080FF).drawRect(0, 0, 9, 9).endFill(); }},
        {"nothing", [](MovieClip&) {}},
        // The drawing grows.
        {"a text changes", [](MovieClip& clip) { clip.require<TextField>("title").setText("Mill"); }, true},
    };
    const DrawOptions options{.matrix = {0.5, 0, 0, 0.5, 3.25, 1.5}};
    for (const auto& [change, make, startsOver, startsOverHalfway] : changes) {
        for (const bool paintedAll : {false, true}) {
            SCOPED_TRACE(fmt::format("{}, {}", change, paintedAll ? "after every part" : "halfway"));
            const auto clip = play(SAMPLE);
            clip->require("panel").setWidth(150);
            clip->addNew<Shape>().graphics().beginFill(0xFFFFFF, 0.5).drawRect(0, 0, 60, 40).endFill();
            DrawingInParts drawing(*clip, 130, 80, options);
            for (int part = 0; !drawing.done() && (paintedAll || part < 6); ++part)
                drawing.paintNext();
            make(*clip);
            EXPECT_EQ(drawing.current(), change == "nothing");
            EXPECT_EQ(drawing.update(), startsOver || (startsOverHalfway && !paintedAll));
            EXPECT_TRUE(drawing.current());
            const auto made = drawing.finish();
            BitmapData whole(130, 80, true, 0);
            whole.draw(*clip, options);
            EXPECT_TRUE(made->image().pixels == whole.image().pixels);
        }
    }
}

TEST_F(DrawingTest, BitmapWorkKeepsUntouchedPixelsExact) {
    BitmapData map(4, 2, true, 0x01123456);
    map.fillRect({-5, -5, 6, 6}, 0xFF0000FF);
    map.scroll(1, 0);
    map.copyPixels(BitmapData(9, 9, true, 0x80FF0000), {0, 0, 9, 1}, {-8, 0}, nullptr, {}, true);
    const auto dot = create<Shape>();
    dot->graphics().beginFill(0x00FF00).drawRect(0, 0, 1, 1).drawRect(3, 0, 1, 1);
    map.draw(*dot, {Matrix::translation(0, 1)});
    map.copyChannel(map, {0, 1, 1, 1}, {3, 0}, Channel::GREEN, Channel::BLUE);
    EXPECT_THAT(map.getVector(map.rect()),
                testing::ElementsAre(0xFF80007F, 0xFF0000FF, 0x01123456, 0x011234FF, 0xFF00FF00, 0x01123456,
                                     0x01123456, 0xFF00FF00));
    EXPECT_THROW(BitmapData(100'000, 100'000), std::invalid_argument);
}

TEST_F(DrawingTest, FiltersAndFills) {
    const auto shape = create<Shape>();
    const auto pixelAt = [&](int x, int y) {
        BitmapData picture(60, 60, true, 0);
        picture.draw(*shape);
        return picture.getPixel32(x, y);
    };
    shape->graphics().beginFill(0x808080).drawRect(20, 20, 20, 20);
    const std::tuple<Filter, int, int, std::uint32_t> cases[] = {
        {DropShadowFilter{.distance = 10, .angle = 0, .color = 0xFF, .alpha = 0.5}, 45, 30, 0x800000FF},
        {DropShadowFilter{.distance = 10, .angle = 0}, 15, 30, 0},
        {GlowFilter{.strength = 9, .inner = true}, 20, 30, 0xFFFF0000},
        {GlowFilter{.knockout = true}, 30, 30, 0},
        {BevelFilter{.strength = 4}, 20, 30, 0xFFFFFFFF},
        {BevelFilter{.strength = 4}, 39, 30, 0xFF000000},
        {BlurFilter{5, 0}, 19, 30, 0x66808080},
        {ColorMatrixFilter{ColorTransform::solid(0x123456).toMatrix()}, 30, 30, 0xFF123456},
        {ConvolutionFilter{.divisor = 2, .bias = 1}, 30, 30, 0xFF414141},
    };
    for (const auto& [filter, x, y, color] : cases) {
        shape->setFilters({filter});
        EXPECT_THAT(pixelAt(x, y), IsNear(color)) << "filter " << filter.index();
    }

    shape->setFilters({});
    shape->graphics().clear().beginGradientFill(GradientType::LINEAR, {{0, 1, 0}, {0xFFFFFF, 1, 255}},
                                                Graphics::gradientBox(60, 10));
    shape->graphics()
        .drawRect(0, 0, 60, 10)
        .endFill()
        .lineStyle(4, 0xFF0000)
        .moveTo(0, 20)
        .curveTo(30, 60, 60, 20);
    EXPECT_THAT(pixelAt(30, 5), IsNear(0xFF818181));
    EXPECT_EQ(pixelAt(30, 40), 0xFFFF0000);
    EXPECT_EQ(shape->height(), 42);
}

TEST(PaintingScratch, AnotherThreadsLargeBlockGetsPagesOfItsOwnWhileTheGameThreadPaints) {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    // Taken from its thread's heap, the block would stay resident in the heap's free top once freed.
    giveLargeBlocksPagesOfTheirOwn();
    const PaintingScratch painting({0, 0, 1024, 1024});
    bool ownPages = false;
    std::thread([&ownPages] {
        const std::size_t before = mallinfo2().hblkhd;
        // Larger than the free space of the heaps that the tests leave, and never touched.
        void* volatile block = std::malloc(std::size_t(24) << 20);
        ownPages = mallinfo2().hblkhd >= before + (std::size_t(24) << 20);
        std::free(block);
    }).join();
    EXPECT_TRUE(ownPages);
#else
    GTEST_SKIP() << "reads the C library's allocator's figures";
#endif
}

TEST(PaintingScratch, OnlyAPaintingIntoPagesOfItsOwnIsTrimmedAfter) {
#ifdef __GLIBC__
    giveLargeBlocksPagesOfTheirOwn();
    // Whatever earlier paintings of the process owe.
    trimAfterPainting(true);
    trimAfterPainting(true);
    Shape shape;
    shape.graphics().beginFill(0xFF8000).drawCircle(100, 100, 90);

    // A toon's picture: its scratch stays for the next, and so do the GPU driver's pages.
    rasterizeContent(shape, {}, {0, 0, 120, 200});
    EXPECT_FALSE(trimAfterPainting(true));
    // A window's picture, 256 KB and more: trimmed once painted, and once more in a frame with time left.
    rasterizeContent(shape, {}, {0, 0, 256, 256});
    EXPECT_TRUE(trimAfterPainting(false));
    EXPECT_FALSE(trimAfterPainting(false));
    EXPECT_TRUE(trimAfterPainting(true));
    EXPECT_FALSE(trimAfterPainting(true));
#else
    GTEST_SKIP() << "trims the C library's heap";
#endif
}

} // namespace
} // namespace mirel::display
