#include "DisplayTest.h"
#include "platform/Window.h"

#include <cstdlib>

namespace mirel::display {
namespace {

/// A real window, not the driver's picture in memory. SDL's offscreen video driver answers a request for full
/// screen as SDL does on a desktop without a window manager: it reports the screen's size at once, while the
/// window's surface stays as it was.
class DesktopWindowTest : public DisplayTest {
protected:
    DesktopWindowTest() {
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        _driver = chosen ? std::optional<std::string>(chosen) : std::nullopt;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    ~DesktopWindowTest() override {
        platform::Window::instance().open({.offscreen = true});
        if (_driver)
            setenv("SDL_VIDEODRIVER", _driver->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }

    std::optional<std::string> _driver;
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

TEST_F(DesktopWindowTest, AWindowWithNoDisplayInReachIsNotOpenedUnseen) {
    const auto kept = [](const char* name) {
        const char* value = std::getenv(name);
        return std::pair{name, value ? std::optional<std::string>(value) : std::nullopt};
    };
    const auto display = kept("DISPLAY");
    const auto wayland = kept("WAYLAND_DISPLAY");
    setenv("DISPLAY", ":4711", 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    auto& window = platform::Window::instance();
    EXPECT_THROW(window.open({.width = 960, .height = 640, .offscreen = false}), std::runtime_error);
    EXPECT_FALSE(window.isOpen());
    for (const auto& [name, value] : {display, wayland}) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // As the player may ask for it.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    window.open({.width = 960, .height = 640, .offscreen = false});
    EXPECT_TRUE(window.isOpen());
}

} // namespace
} // namespace mirel::display
