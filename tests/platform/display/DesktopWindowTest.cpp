#include "DisplayTest.h"
#include "platform/FrameLoop.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/Renderer.h"
#include "platform/gpu/Scene.h"
#include "support/DisplayServer.h"

#include <cstdlib>

namespace mirel::display {
namespace {

/// A real window, not the driver's picture in memory. SDL's offscreen video driver answers a request for full
/// screen as SDL does on a desktop without a window manager: it reports the screen's size at once, while the
/// window's surface stays as it was.
class DesktopWindowTest : public DisplayTest {
protected:
    DesktopWindowTest() { _environment.set("SDL_VIDEODRIVER", "offscreen"); }
    ~DesktopWindowTest() override { platform::Window::instance().open({.offscreen = true}); }

    ScopedEnvironment _environment;
};

TEST_F(DesktopWindowTest, TheStageKeepsTheSizeThatTheWindowHasWhateverFullScreenAskedFor) {
    auto& window = platform::Window::instance();
    window.open({.width = 960, .height = 640, .offscreen = false});
    auto& corner = addBox(root(), "corner", {900, 600, 60, 40}, 0xFF0000);
    runFrames(3);

    for (const bool fullScreen : {true, false, true}) {
        root().setFullScreen(fullScreen);
        runFrames(3);
        EXPECT_EQ(root().isFullScreen(), fullScreen);
        EXPECT_EQ(window.width(), 960) << fullScreen;
        EXPECT_EQ(window.height(), 640) << fullScreen;
        EXPECT_EQ(root().stageWidth(), 960) << fullScreen;
        EXPECT_EQ(root().stageHeight(), 640) << fullScreen;
    }
    // The corner of the picture is where the window's corner is.
    record(corner, {MouseEvent::CLICK});
    root().tap({930, 620});
    EXPECT_EQ(heard(), "corner:click");
}

/// Whatever asks for a frame, one whose pixels would not change is neither painted nor shown: a place that
/// moves only under a window that covers it, a screen where nothing moves any more, a change to what is not
/// shown. Motion that shows is painted and shown at each frame.
TEST_F(DesktopWindowTest, AFrameThatWouldChangeNoPixelIsNeitherPaintedNorShown) {
    auto& window = platform::Window::instance();
    window.open({.width = 320, .height = 200, .offscreen = false});
    ASSERT_TRUE(window.renderer().isRetained());
    auto& scene = gpu::Scene::instance().stage();
    scene.addChild(std::make_shared<gpu::Image>(320, 200, 0x305020));
    const auto walker = std::make_shared<gpu::Image>(12, 20, 0xFFC040);
    walker->setY(90);
    scene.addChild(walker);
    auto& unseen = addBox(root(), "unseen", {10, 10, 20, 20}, 0xFF0000);
    unseen.setVisible(false);
    auto& cover = root().addNew<Bitmap>(std::make_shared<BitmapData>(320, 200, false, 0xFF336699));

    const struct {
        const char* does;
        bool covered;
        bool walks;
        bool changesUnseen;
        bool shows;
    } cases[] = {
        {"the place moves under a window that covers it", true, true, false, false},
        {"the place moves", false, true, false, true},
        {"nothing moves any more", false, false, false, false},
        {"only what is not shown changes", false, false, true, false},
        {"the place moves again under the window", true, true, true, false},
    };
    int step = 0;
    for (const auto& [does, covered, walks, changesUnseen, shows] : cases) {
        cover.setVisible(covered);
        const auto frame = [&] {
            ++step;
            if (walks)
                walker->setX(10 * (step % 30));
            if (changesUnseen)
                unseen.setX(step % 50);
            platform::Time::advance(platform::FrameLoop::FRAME_TIME);
            platform::FrameLoop::instance().step();
        };
        frame();
        frame();
        const std::uint64_t presents = window.presents();
        int painted = 0;
        for (int i = 0; i < 20; ++i) {
            frame();
            painted += window.renderer().stats().paintedPixels > 0;
        }
        EXPECT_EQ(window.presents() - presents, shows ? 20u : 0u) << does;
        EXPECT_EQ(painted, shows ? 20 : 0) << does;
    }
}

TEST_F(DesktopWindowTest, AWindowWithNoDisplayInReachIsNotOpenedUnseen) {
    auto& window = platform::Window::instance();
    {
        ScopedEnvironment nowhere;
        nowhere.set("DISPLAY", DisplayServer::unheld().c_str());
        nowhere.set("WAYLAND_DISPLAY", nullptr);
        nowhere.set("SDL_VIDEODRIVER", nullptr);
        EXPECT_THROW(window.open({.width = 960, .height = 640, .offscreen = false}), std::runtime_error);
        EXPECT_FALSE(window.isOpen());
    }
    // As the player may ask for it.
    window.open({.width = 960, .height = 640, .offscreen = false});
    EXPECT_TRUE(window.isOpen());
}

} // namespace
} // namespace mirel::display
