#include "drive/Script.h"
#include "drive/Session.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/SoftwareGpu.h"
#include "platform/Window.h"
#include "support/DisplayServer.h"
#include "support/GameTest.h"

#include <fmt/ranges.h>

#include <array>
#include <chrono>
#include <csignal>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Last: its macros would reach the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>

namespace mirel::drive {
namespace {

using namespace std::chrono_literals;
using XWindow = ::Window;

/// Room for the largest window with a window manager's frame around it, where every pixel of it is on the
/// screen and so can be read back.
constexpr int SCREEN_WIDTH = 2048;
constexpr int SCREEN_HEIGHT = 1280;
constexpr std::pair<int, int> STARTING_SIZE{1280, 720};
/// Grown, shrunk and back.
constexpr std::pair<int, int> SIZES[] = {{1920, 1080}, {800, 600}, {1280, 720}};
/// Frames after the first frame of play, and then at each size, drawn; the game takes the window's new size
/// within the first half of them.
constexpr int SETTLING_FRAMES = 30;
constexpr int FRAMES_AT_A_SIZE = 60;
/// How long the program's window is resized for, in real time.
constexpr auto PROGRAM_RESIZING = 15s;

/// A picture as the display server holds it, 0xRRGGBB a pixel.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

/// The differing pixels, and where the first of them lies.
std::string differences(const Picture& shown, const Picture& fresh) {
    if (shown.width != fresh.width || shown.height != fresh.height)
        return fmt::format("{}x{} shown, {}x{} fresh", shown.width, shown.height, fresh.width, fresh.height);
    std::size_t count = 0;
    std::string first;
    for (std::size_t i = 0; i < shown.pixels.size(); ++i) {
        if (shown.pixels[i] != fresh.pixels[i] && count++ == 0)
            first = fmt::format(" first at {}, {}: {:06X} shown, {:06X} fresh", i % std::size_t(shown.width),
                                i / std::size_t(shown.width), shown.pixels[i], fresh.pixels[i]);
    }
    return count ? fmt::format("{} pixels differ;{}", count, first) : "";
}

/// Waits for the condition in real time, which a program of its own or a window manager takes.
bool waitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

/// Another client of the display server, which does to the game's window what a player and a desktop do.
class Desktop {
public:
    Desktop() : _display(XOpenDisplay(nullptr)) {
        // A window that it looks at may go meanwhile, which is no fault. The game's own connection keeps the
        // handler that ends the process at a fault.
        ours = _display;
        formerHandler = XSetErrorHandler([](Display* display, XErrorEvent* error) {
            return display == ours ? 0 : formerHandler(display, error);
        });
    }
    ~Desktop() {
        if (_elsewhere)
            XDestroyWindow(_display, _elsewhere);
        XSetErrorHandler(formerHandler);
        ours = nullptr;
        if (_display)
            XCloseDisplay(_display);
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool connected() const { return _display != nullptr; }

    /// Whether a window manager has said that it runs.
    bool isManaged() const {
        return !valuesOf(DefaultRootWindow(_display), "_NET_SUPPORTING_WM_CHECK").empty();
    }

    /// The shown window that the process named "Mirel", if it has one.
    std::optional<XWindow> windowOf(pid_t process) const {
        return findWindow(DefaultRootWindow(_display), process);
    }

    std::pair<int, int> sizeOf(XWindow window) const {
        XWindowAttributes attributes{};
        XGetWindowAttributes(_display, window, &attributes);
        return {attributes.width, attributes.height};
    }

    /// Where the window lies on the screen with what a window manager put around it: the window's ancestor
    /// that is the screen's child, as x, y, width and height, its border included.
    std::array<int, 4> frameOf(XWindow window) const {
        for (;;) {
            XWindow root = 0;
            XWindow parent = 0;
            XWindow* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(_display, window, &root, &parent, &children, &count))
                return {};
            if (children)
                XFree(children);
            if (parent == root || parent == 0)
                break;
            window = parent;
        }
        XWindowAttributes attributes{};
        XGetWindowAttributes(_display, window, &attributes);
        const int border = 2 * attributes.border_width;
        return {attributes.x, attributes.y, attributes.width + border, attributes.height + border};
    }

    /// With a window manager, the request goes to the manager, which grants it.
    void resize(XWindow window, std::pair<int, int> size) const {
        XResizeWindow(_display, window, unsigned(size.first), unsigned(size.second));
        XFlush(_display);
    }

    void moveToCorner(XWindow window) const { moveTo(window, 0, 0); }

    void moveTo(XWindow window, int x, int y) const {
        XMoveWindow(_display, window, x, y);
        XFlush(_display);
    }

    /// Takes the window off the screen and shows it again, as a player's tools do where no window manager
    /// runs (and a window manager then answers).
    void unmap(XWindow window) const {
        XUnmapWindow(_display, window);
        XSync(_display, False);
    }
    void map(XWindow window) const {
        XMapWindow(_display, window);
        XSync(_display, False);
    }

    /// The window that has the keyboard: `None`, or `PointerRoot` where the keys go to whichever window the
    /// pointer is over.
    XWindow keyboardWindow() const {
        XWindow focus = None;
        int revert = 0;
        XGetInputFocus(_display, &focus, &revert);
        return focus;
    }

    /// A window of another program's, in the screen's corner, takes the keyboard, as it may do by itself.
    void giveKeyboardElsewhere() {
        if (!_elsewhere) {
            _elsewhere = XCreateSimpleWindow(_display, DefaultRootWindow(_display), 0, 0, 64, 64, 0, 0, 0);
            XMapWindow(_display, _elsewhere);
            XSync(_display, False);
            waitFor([&] { return viewable(_elsewhere); }, 10s);
        }
        XSetInputFocus(_display, _elsewhere, RevertToParent, CurrentTime);
        XSync(_display, False);
    }

    /// Changes the size of the screen, as a player's display settings do. The display server's one monitor
    /// allows its own size only, so it is off while the screen has another; it is back at the size that the
    /// server started with.
    void resizeScreen(std::pair<int, int> size) const {
        const XWindow root = DefaultRootWindow(_display);
        XRRScreenResources* resources = XRRGetScreenResources(_display, root);
        const bool started = size == std::pair(SCREEN_WIDTH, SCREEN_HEIGHT);
        for (int at = 0; at < resources->ncrtc && !started; ++at)
            XRRSetCrtcConfig(_display, resources, resources->crtcs[at], CurrentTime, 0, 0, None, RR_Rotate_0,
                             nullptr, 0);
        // Of a screen of 96 pixels an inch.
        constexpr double MILLIMETRES_A_PIXEL = 25.4 / 96;
        XRRSetScreenSize(_display, root, size.first, size.second, int(size.first * MILLIMETRES_A_PIXEL),
                         int(size.second * MILLIMETRES_A_PIXEL));
        if (started && resources->ncrtc > 0 && resources->noutput > 0 && resources->nmode > 0) {
            RROutput output = resources->outputs[0];
            XRRSetCrtcConfig(_display, resources, resources->crtcs[0], CurrentTime, 0, 0,
                             resources->modes[0].id, RR_Rotate_0, &output, 1);
        }
        XRRFreeScreenResources(resources);
        XSync(_display, False);
    }

    /// What the player's hand does, through the display server's own input: a press and release of the left
    /// button at the window's middle, and of a key.
    void click(XWindow window) const {
        const auto [width, height] = sizeOf(window);
        XWarpPointer(_display, 0, window, 0, 0, 0, 0, width / 2, height / 2);
        for (const bool down : {true, false})
            XTestFakeButtonEvent(_display, Button1, down, CurrentTime);
        XSync(_display, False);
    }
    void press(KeySym key) const {
        const KeyCode code = XKeysymToKeycode(_display, key);
        for (const bool down : {true, false})
            XTestFakeKeyEvent(_display, code, down, CurrentTime);
        XSync(_display, False);
    }

    /// Where no window of the game lies at any size, so that nothing is hovered.
    void putPointerAside() const {
        XWarpPointer(_display, 0, DefaultRootWindow(_display), 0, 0, 0, 0, SCREEN_WIDTH - 1,
                     SCREEN_HEIGHT - 1);
        XFlush(_display);
    }

    /// As the title bar's close button does: through the window manager where one runs, which asks the
    /// window with WM_DELETE_WINDOW, and else with that request itself.
    void askToClose(XWindow window) const {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.format = 32;
        if (isManaged()) {
            event.xclient.message_type = atom("_NET_CLOSE_WINDOW");
            event.xclient.data.l[0] = CurrentTime;
            event.xclient.data.l[1] = 2;
            XSendEvent(_display, DefaultRootWindow(_display), False,
                       SubstructureRedirectMask | SubstructureNotifyMask, &event);
        } else {
            event.xclient.message_type = atom("WM_PROTOCOLS");
            event.xclient.data.l[0] = long(atom("WM_DELETE_WINDOW"));
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(_display, window, False, NoEventMask, &event);
        }
        XFlush(_display);
    }

    /// As the window manager's own key for full screen, or another program, does: a request to the window
    /// manager to put the window in full screen or take it out.
    void askForFullScreen(XWindow window, bool fullScreen) const {
        constexpr long REMOVE = 0;
        constexpr long ADD = 1;
        constexpr long FROM_A_PAGER = 2;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom("_NET_WM_STATE");
        event.xclient.format = 32;
        event.xclient.data.l[0] = fullScreen ? ADD : REMOVE;
        event.xclient.data.l[1] = long(atom("_NET_WM_STATE_FULLSCREEN"));
        event.xclient.data.l[3] = FROM_A_PAGER;
        XSendEvent(_display, DefaultRootWindow(_display), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(_display);
    }

    /// Whether the window manager holds the window in full screen.
    bool holdsFullScreen(XWindow window) const {
        return std::ranges::count(valuesOf(window, "_NET_WM_STATE"), atom("_NET_WM_STATE_FULLSCREEN")) > 0;
    }

    /// Takes a window manager's part, as a tiling one or a session's restore does: a window asked to be shown
    /// is given `size` as it maps, and what a window asks later is granted as asked (`answerRequests`).
    void manageGiving(std::pair<int, int> size) {
        _given = size;
        XSelectInput(_display, DefaultRootWindow(_display), SubstructureRedirectMask);
        XSync(_display, False);
    }

    /// Answers what windows asked of the manager; the window that it showed, once it has.
    std::optional<XWindow> answerRequests() {
        while (XPending(_display)) {
            XEvent event{};
            XNextEvent(_display, &event);
            if (event.type == MapRequest) {
                const XWindow window = event.xmaprequest.window;
                XResizeWindow(_display, window, unsigned(_given.first), unsigned(_given.second));
                XMapWindow(_display, window);
                _shown = window;
            } else if (event.type == ConfigureRequest) {
                const XConfigureRequestEvent& request = event.xconfigurerequest;
                XWindowChanges changes{
                    request.x,     request.y,     request.width, request.height, request.border_width,
                    request.above, request.detail};
                XConfigureWindow(_display, request.window, unsigned(request.value_mask), &changes);
            }
        }
        XFlush(_display);
        return _shown;
    }

    /// What the display server shows of the window.
    Picture pictureOf(XWindow window) const {
        const auto [width, height] = sizeOf(window);
        Picture picture{width, height, {}};
        XImage* image =
            XGetImage(_display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        // As where a part of the window is off the screen.
        if (!image)
            return {};
        picture.pixels.reserve(std::size_t(width) * std::size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.pixels.push_back(std::uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
        XDestroyImage(image);
        return picture;
    }

private:
    Atom atom(const char* name) const { return XInternAtom(_display, name, False); }

    bool viewable(XWindow window) const {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(_display, window, &attributes) && attributes.map_state == IsViewable;
    }

    std::vector<unsigned long> valuesOf(XWindow window, const char* property) const {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> values;
        if (XGetWindowProperty(_display, window, atom(property), 0, 16, False, AnyPropertyType, &type,
                               &format, &count, &after, &data) == Success &&
            data && format == 32)
            values.assign(reinterpret_cast<unsigned long*>(data),
                          reinterpret_cast<unsigned long*>(data) + count);
        if (data)
            XFree(data);
        return values;
    }

    std::optional<XWindow> findWindow(XWindow window, pid_t process) const {
        XWindowAttributes attributes{};
        const auto pid = valuesOf(window, "_NET_WM_PID");
        char* name = nullptr;
        if (!pid.empty() && pid.front() == static_cast<unsigned long>(process) &&
            XFetchName(_display, window, &name)) {
            const bool named = std::string_view(name) == "Mirel";
            XFree(name);
            if (named && XGetWindowAttributes(_display, window, &attributes) &&
                attributes.map_state == IsViewable)
                return window;
        }
        XWindow root = 0;
        XWindow parent = 0;
        XWindow* children = nullptr;
        unsigned count = 0;
        std::optional<XWindow> found;
        if (XQueryTree(_display, window, &root, &parent, &children, &count))
            for (unsigned i = 0; i < count && !found; ++i)
                found = findWindow(children[i], process);
        if (children)
            XFree(children);
        return found;
    }

    static inline Display* ours = nullptr;
    static inline XErrorHandler formerHandler = nullptr;

    Display* _display;
    std::pair<int, int> _given;
    std::optional<XWindow> _shown;
    XWindow _elsewhere = 0;
};

/// A window manager of the desktop's (openbox) on the display server, while it lives.
class WindowManager {
public:
    explicit WindowManager(const Desktop& desktop) {
        const auto program = DisplayServer::findProgram("openbox");
        if (!program)
            return;
        _pid = ::fork();
        if (_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int nothing = ::open("/dev/null", O_RDWR);
            for (int descriptor = 0; descriptor < 3; ++descriptor)
                ::dup2(nothing, descriptor);
            ::execl(program->c_str(), program->c_str(), "--sm-disable", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        _running = _pid > 0 && waitFor([&] { return desktop.isManaged(); }, 10s);
    }
    ~WindowManager() {
        if (_pid <= 0)
            return;
        ::kill(_pid, SIGTERM);
        ::waitpid(_pid, nullptr, 0);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool running() const { return _running; }

private:
    pid_t _pid = 0;
    bool _running = false;
};

/// The display server of its own, for windows of the desktop's video driver rather than the tests' offscreen
/// one, while it lives.
class OwnDesktop {
public:
    OwnDesktop() : _server({.width = SCREEN_WIDTH, .height = SCREEN_HEIGHT, .ofItsOwn = true}) {
        if (const char* driver = std::getenv("SDL_VIDEODRIVER"))
            _driver = driver;
        ::unsetenv("SDL_VIDEODRIVER");
    }
    ~OwnDesktop() {
        if (_driver)
            ::setenv("SDL_VIDEODRIVER", _driver->c_str(), 1);
    }
    OwnDesktop(const OwnDesktop&) = delete;
    OwnDesktop& operator=(const OwnDesktop&) = delete;

    bool available() const { return _server.available(); }

private:
    DisplayServer _server;
    std::optional<std::string> _driver;
};

Options windowed(std::pair<int, int> size) {
    Options options;
    options.window = true;
    options.offscreen = false;
    options.width = size.first;
    options.height = size.second;
    return options;
}

void drawFrames(Session& game, int count) {
    for (int frame = 0; frame < count; ++frame)
        game.step(true);
}

/// Starts the game in its window in the screen's corner, and answers the window.
XWindow startInCorner(Session& game, const Desktop& desktop) {
    game.start();
    const auto window = desktop.windowOf(::getpid());
    if (!window)
        throw std::runtime_error("the game's window is not shown");
    desktop.moveToCorner(*window);
    drawFrames(game, SETTLING_FRAMES);
    return *window;
}

class WindowOnTheDesktop : public GameTest {
protected:
    /// A display server of the test's own, with a window manager if `managed`; skips the test where either
    /// cannot be had.
    void openDesktop(bool managed) {
        if (!_server.emplace().available())
            GTEST_SKIP() << "needs Xvfb";
        ASSERT_TRUE(_desktop.emplace().connected());
        if (managed && !_manager.emplace(*_desktop).running())
            GTEST_SKIP() << "needs openbox";
        _desktop->putPointerAside();
    }
    /// Whether `openDesktop` made one.
    bool hasDesktop() const { return !IsSkipped() && !HasFatalFailure(); }
    const Desktop& desktop() const { return *_desktop; }
    Desktop& desktop() { return *_desktop; }

    void resizeAndClose(bool managed);
    void runTheProgram(bool managed);
    void fullScreenByTheScenesButton(bool managed);
    void keyboardFollowsThePlayer(bool managed);
    void fullScreenThroughChangesOfTheScreen(bool managed);

private:
    std::optional<OwnDesktop> _server;
    std::optional<Desktop> _desktop;
    std::optional<WindowManager> _manager;
};

/// The game in a real window that the desktop grows, shrinks and gives back its size, with or without a
/// window manager: it plays on, and at each size the window shows what a fresh start at that size shows. The
/// desktop's close request then ends it as leaving it does, and what was answered is in the save.
void WindowOnTheDesktop::resizeAndClose(bool managed) {
    openDesktop(managed);
    if (!hasDesktop())
        return;
    const Desktop& desktop = this->desktop();

    std::vector<Picture> shown;
    {
        Session game(windowed(STARTING_SIZE));
        const XWindow window = startInCorner(game, desktop);
        for (const auto& size : SIZES) {
            desktop.resize(window, size);
            // A window manager takes its time, which the game's clock does not see.
            ASSERT_TRUE(waitFor([&] { return desktop.sizeOf(window) == size; }, 10s));
            for (int frame = 0; frame < FRAMES_AT_A_SIZE; ++frame) {
                game.step(true);
                if (frame == FRAMES_AT_A_SIZE / 2) {
                    const auto& stage = platform::Window::instance();
                    ASSERT_EQ(std::pair(stage.width(), stage.height()), size) << "the game keeps its size";
                    ASSERT_EQ(desktop.sizeOf(window), size);
                }
            }
            shown.push_back(desktop.pictureOf(window));
        }

        std::ostringstream said;
        Script script(game, said);
        script.run("tap-object cottage");
        script.run(R"(expect objects 1 {"uid": "cottage", "state": 2})");
        desktop.askToClose(window);
        const auto& application = platform::Application::instance();
        EXPECT_TRUE(game.runUntil([&] { return application.exitRequested(); })) << "the game goes on";
        EXPECT_EQ(application.exitCode(), 0);
        // As the program does once its frames end.
        game.quit();
        script.run("start");
        script.run(R"(expect objects 1 {"uid": "cottage", "state": 2})");
        script.finish();
    }

    for (std::size_t at = 0; at < std::size(SIZES); ++at) {
        Session fresh(windowed(SIZES[at]));
        startInCorner(fresh, desktop);
        // Undrawn frames change nothing but what is drawn.
        for (int frame = FRAMES_AT_A_SIZE * int(at + 1); frame > 0; --frame)
            fresh.step(frame <= SETTLING_FRAMES);
        const auto window = desktop.windowOf(::getpid());
        ASSERT_TRUE(window);
        EXPECT_EQ(differences(shown[at], desktop.pictureOf(*window)), "")
            << SIZES[at].first << "x" << SIZES[at].second;
    }
}

/// The hidden-object scene's full-screen button lets the window fill the screen, with the picture and the
/// taps at the screen's size, and gives it back its place and size: through the window manager, and where
/// none runs (and nobody answers the request for full screen), by itself.
void WindowOnTheDesktop::fullScreenByTheScenesButton(bool managed) {
    openDesktop(managed);
    if (!hasDesktop())
        return;
    const Desktop& desktop = this->desktop();

    Session game(windowed(STARTING_SIZE));
    const XWindow window = startInCorner(game, desktop);
    // Off the corner, where covering the screen would put it anyway.
    desktop.moveTo(window, 64, 48);
    ASSERT_TRUE(waitFor([&] { return desktop.frameOf(window)[0] > 0; }, 10s));
    drawFrames(game, SETTLING_FRAMES);
    const auto placed = desktop.frameOf(window);
    std::ostringstream said;
    Script script(game, said);
    for (const char* line : {"console startScene pantry_sc", "wait 3000", "expect window Minigame_HOG"})
        script.run(line);
    const auto& shown = platform::Window::instance();
    const std::pair<int, int> screen{SCREEN_WIDTH, SCREEN_HEIGHT};
    struct Step {
        bool fullScreen;
        const char* item;
    };
    for (const auto& [fullScreen, item] : {Step{true, "honey_jar"}, Step{false, "mug"}}) {
        const auto size = fullScreen ? screen : STARTING_SIZE;
        script.run("tap toggle_btn");
        drawFrames(game, 45);
        script.run("tap fullscreen_btn");
        EXPECT_TRUE(waitFor(
            [&] { return desktop.sizeOf(window) == size && desktop.holdsFullScreen(window) == fullScreen; },
            10s))
            << fmt::format("full screen {}: the window is {}", fullScreen, desktop.frameOf(window));
        drawFrames(game, FRAMES_AT_A_SIZE);
        EXPECT_EQ(std::pair(shown.width(), shown.height()), size);
        EXPECT_EQ(shown.isFullScreen(), fullScreen);
        const auto frame = desktop.frameOf(window);
        if (fullScreen)
            EXPECT_EQ(frame, (std::array{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}));
        else
            EXPECT_EQ(frame, placed) << "the window is back where it lay";
        // Taps land on what the picture shows there.
        script.run(fmt::format("tap sceneContainer_mc.{}", item));
        drawFrames(game, 30);
    }
    script.finish();
}

TEST_F(WindowOnTheDesktop, TheScenesFullScreenButtonFillsTheScreenUnderAWindowManager) {
    fullScreenByTheScenesButton(true);
}

TEST_F(WindowOnTheDesktop, TheScenesFullScreenButtonFillsTheScreenWithoutAWindowManager) {
    fullScreenByTheScenesButton(false);
}

/// While the game's window is in full screen the screen changes size, smaller and back: the window covers it
/// at each size, with the picture at that size, as under a window manager, and gives it back its size after.
void WindowOnTheDesktop::fullScreenThroughChangesOfTheScreen(bool managed) {
    openDesktop(managed);
    if (!hasDesktop())
        return;
    const Desktop& desktop = this->desktop();

    Session game(windowed(STARTING_SIZE));
    const XWindow window = startInCorner(game, desktop);
    std::ostringstream said;
    Script script(game, said);
    const auto& shown = platform::Window::instance();
    const std::pair<int, int> screen{SCREEN_WIDTH, SCREEN_HEIGHT};
    constexpr std::pair<int, int> SMALLER{1600, 1000};
    // The game's toggle, or the screen's new size; then the window's size, and whether it is in full screen.
    struct Step {
        std::optional<std::pair<int, int>> screen;
        std::pair<int, int> window;
        bool fullScreen;
    };
    for (const auto& step : {Step{std::nullopt, screen, true}, Step{SMALLER, SMALLER, true},
                             Step{screen, screen, true}, Step{std::nullopt, STARTING_SIZE, false}}) {
        if (step.screen)
            desktop.resizeScreen(*step.screen);
        else
            script.run("console fullscreen");
        const auto sized = [&] {
            game.step(false);
            return desktop.sizeOf(window) == step.window;
        };
        EXPECT_TRUE(waitFor(sized, 10s))
            << fmt::format("{}: the window is {}", step.window, desktop.frameOf(window));
        drawFrames(game, FRAMES_AT_A_SIZE);
        EXPECT_EQ(std::pair(shown.width(), shown.height()), step.window);
        EXPECT_EQ(shown.isFullScreen(), step.fullScreen);
    }
    script.finish();
}

TEST_F(WindowOnTheDesktop, FullScreenFollowsTheScreensSizeUnderAWindowManager) {
    fullScreenThroughChangesOfTheScreen(true);
}

TEST_F(WindowOnTheDesktop, FullScreenFollowsTheScreensSizeWithoutAWindowManager) {
    fullScreenThroughChangesOfTheScreen(false);
}

/// The keyboard reaches the game as the player expects whether or not a window manager hands it over: while
/// the window is away the keys go where the pointer is rather than nowhere, the window shown again has them,
/// and so has the window that the player clicks after another program took them.
void WindowOnTheDesktop::keyboardFollowsThePlayer(bool managed) {
    openDesktop(managed);
    if (!hasDesktop())
        return;
    Desktop& desktop = this->desktop();

    Session game(windowed(STARTING_SIZE));
    const XWindow window = startInCorner(game, desktop);
    const auto hasKeyboard = [&] {
        game.step(false);
        return desktop.keyboardWindow() == window;
    };
    EXPECT_TRUE(waitFor(hasKeyboard, 10s)) << "as it starts";

    desktop.unmap(window);
    EXPECT_TRUE(waitFor([&] { return game.step(false), desktop.keyboardWindow() != None; }, 10s))
        << "the keys go nowhere while the window is away";
    desktop.map(window);
    EXPECT_TRUE(waitFor(hasKeyboard, 10s)) << "shown again";

    desktop.giveKeyboardElsewhere();
    drawFrames(game, SETTLING_FRAMES);
    ASSERT_NE(desktop.keyboardWindow(), window);
    desktop.click(window);
    EXPECT_TRUE(waitFor(hasKeyboard, 10s)) << "clicked";

    // The village asks whether to leave at the player's Escape.
    desktop.press(XK_Escape);
    std::ostringstream said;
    Script script(game, said);
    script.run("expect window ExitConsentPopup");
    script.finish();
}

TEST_F(WindowOnTheDesktop, TheKeyboardFollowsThePlayerUnderAWindowManager) {
    keyboardFollowsThePlayer(true);
}

TEST_F(WindowOnTheDesktop, TheKeyboardFollowsThePlayerWithoutAWindowManager) {
    keyboardFollowsThePlayer(false);
}

/// A window manager puts the window in full screen and takes it out at its own key, or at another program's
/// request, too, which SDL tells of only as a change of size: the game knows whether its window fills the
/// screen whoever changed that, and its own toggle changes it the first time.
TEST_F(WindowOnTheDesktop, KnowsWhenTheWindowManagerPutsItInFullScreenOrTakesItOut) {
    openDesktop(true);
    if (!hasDesktop())
        return;
    const Desktop& desktop = this->desktop();

    Session game(windowed(STARTING_SIZE));
    const XWindow window = startInCorner(game, desktop);
    std::ostringstream said;
    Script script(game, said);
    const auto& shown = platform::Window::instance();
    struct Step {
        const char* by;
        bool fullScreen;
    };
    constexpr Step STEPS[] = {{"desktop", true},  {"game", false}, {"game", true},
                              {"desktop", false}, {"game", true},  {"game", false}};
    for (const auto& [by, fullScreen] : STEPS) {
        const std::string step = fmt::format("full screen {} by the {}", fullScreen ? "on" : "off", by);
        if (by == std::string_view("desktop"))
            desktop.askForFullScreen(window, fullScreen);
        else
            script.run("console fullscreen");
        const auto size = fullScreen ? std::pair(SCREEN_WIDTH, SCREEN_HEIGHT) : STARTING_SIZE;
        const auto holds = [&] {
            return desktop.holdsFullScreen(window) == fullScreen && desktop.sizeOf(window) == size;
        };
        EXPECT_TRUE(waitFor(holds, 10s)) << step << fmt::format(", the window is {}", desktop.sizeOf(window));
        drawFrames(game, SETTLING_FRAMES);
        EXPECT_EQ(shown.isFullScreen(), fullScreen) << step;
        EXPECT_EQ(std::pair(shown.width(), shown.height()), size) << step;
    }
    script.finish();
}

/// Under a window manager, a window asked for at the screen's size would push its frame's foot off the
/// screen: the game fits it, frame and all, in the screen, and draws what a fresh start at the size it has
/// draws.
TEST_F(WindowOnTheDesktop, ASizeTooLargeForTheFrameIsFittedToTheScreenUnderAWindowManager) {
    openDesktop(true);
    if (!hasDesktop())
        return;
    const Desktop& desktop = this->desktop();
    const std::pair<int, int> asked{SCREEN_WIDTH, SCREEN_HEIGHT};
    const auto onScreen = [&](XWindow window) {
        const auto [x, y, width, height] = desktop.frameOf(window);
        return x >= 0 && y >= 0 && x + width <= SCREEN_WIDTH && y + height <= SCREEN_HEIGHT;
    };

    Session game(windowed(asked));
    game.start();
    const auto window = desktop.windowOf(::getpid());
    ASSERT_TRUE(window);
    int frames = 0;
    // A window manager frames the window in its own time, which the game's clock does not see.
    EXPECT_TRUE(waitFor(
        [&] {
            game.step(false);
            ++frames;
            return desktop.sizeOf(*window) != asked && onScreen(*window);
        },
        10s))
        << fmt::format("{}", desktop.frameOf(*window));
    drawFrames(game, SETTLING_FRAMES);
    frames += SETTLING_FRAMES;
    const auto size = desktop.sizeOf(*window);
    EXPECT_TRUE(onScreen(*window)) << fmt::format("{}", desktop.frameOf(*window));
    const auto& shown = platform::Window::instance();
    EXPECT_EQ(std::pair(shown.width(), shown.height()), size);
    const Picture fitted = desktop.pictureOf(*window);
    game.quit();

    Session fresh(windowed(size));
    fresh.start();
    for (int frame = frames; frame > 0; --frame)
        fresh.step(frame <= SETTLING_FRAMES);
    const auto freshWindow = desktop.windowOf(::getpid());
    ASSERT_TRUE(freshWindow);
    EXPECT_EQ(desktop.sizeOf(*freshWindow), size);
    EXPECT_EQ(differences(fitted, desktop.pictureOf(*freshWindow)), "");
}

/// The game's own program in a process of its own, at the starting size, on a save in `dataDir`; killed if
/// it is still running when this goes.
class Program {
public:
    explicit Program(const std::string& dataDir) : _output(dataDir + "/output.txt") {
        _pid = ::fork();
        if (_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int written = ::open(_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(written, 1);
            ::dup2(written, 2);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            const std::string size = fmt::format("{}x{}", STARTING_SIZE.first, STARTING_SIZE.second);
            const std::string folder = dataDir + "/save";
            ::execl(MIREL_EXECUTABLE, MIREL_EXECUTABLE, "--size", size.c_str(), "--data-dir", folder.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Program() {
        if (_pid > 0 && !ended()) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return _pid; }
    bool ended() { return _reaped || (_reaped = ::waitpid(_pid, &_status, WNOHANG) == _pid); }
    /// Whether it ended with status 0.
    bool endedWell() { return ended() && WIFEXITED(_status) && WEXITSTATUS(_status) == 0; }
    /// What it printed.
    std::string said() const { return platform::readFile(_output).valueOr(""); }

private:
    std::string _output;
    pid_t _pid = -1;
    int _status = 0;
    bool _reaped = false;
};

/// The program itself, in a process of its own: the desktop grows its window, shrinks it and gives back its
/// size, and it plays on; its close request ends it with status 0.
void WindowOnTheDesktop::runTheProgram(bool managed) {
    openDesktop(managed);
    if (!hasDesktop())
        return;
    const Desktop& desktop = this->desktop();
    Program game(tempDir());
    ASSERT_GT(game.pid(), 0);
    std::optional<XWindow> window;
    // A build for checking starts slowly.
    EXPECT_TRUE(waitFor([&] { return game.ended() || (window = desktop.windowOf(game.pid())); }, 120s))
        << game.said();
    if (!window)
        FAIL() << "no window: " << game.said();
    desktop.moveToCorner(*window);
    // Round the sizes a second each, through the loading screen and well into play, however slowly it starts.
    const auto shown = std::chrono::steady_clock::now();
    bool playsOn = true;
    while (playsOn && std::chrono::steady_clock::now() - shown < PROGRAM_RESIZING) {
        for (std::size_t at = 0; at < std::size(SIZES) && playsOn; ++at) {
            desktop.resize(*window, SIZES[at]);
            EXPECT_TRUE(waitFor([&] { return game.ended() || desktop.sizeOf(*window) == SIZES[at]; }, 10s))
                << fmt::format("asked for {}, has {}: ", SIZES[at], desktop.sizeOf(*window)) << game.said();
            std::this_thread::sleep_for(1s);
            playsOn = !game.ended();
            EXPECT_TRUE(playsOn) << SIZES[at].first << "x" << SIZES[at].second << ": " << game.said();
        }
    }
    if (playsOn)
        desktop.askToClose(*window);
    if (!waitFor([&] { return game.ended(); }, 60s))
        FAIL() << "the close request leaves it running: " << game.said();
    EXPECT_TRUE(game.endedWell()) << game.said();
    EXPECT_EQ(game.said().find("X Error"), std::string::npos) << game.said();
}

TEST_F(WindowOnTheDesktop, TheProgramPlaysOnThroughResizesAndEndsAtACloseRequest) {
    runTheProgram(false);
}

TEST_F(WindowOnTheDesktop, TheProgramPlaysOnThroughResizesAndEndsAtACloseRequestUnderAWindowManager) {
    runTheProgram(true);
}

TEST_F(WindowOnTheDesktop, TakesEverySizeAsAFreshStartAndClosesWithoutAWindowManager) {
    resizeAndClose(false);
}

TEST_F(WindowOnTheDesktop, TakesEverySizeAsAFreshStartAndClosesUnderAWindowManager) {
    resizeAndClose(true);
}

/// A desktop that resizes the window over and over may have the driver size its back buffer anew, for the size
/// that the window has at that moment, while a frame is drawn at the size read as the frame began: the rows of
/// the frame's areas are then counted for a picture of another height than the buffer holds, and the display
/// server refuses them, which once ended the program. A refused copy is answered as such, and play goes on.
TEST_F(WindowOnTheDesktop, ACopyOfRowsThatTheBackBufferDoesNotHoldIsRefusedAndPlayGoesOn) {
    openDesktop(false);
    if (!hasDesktop())
        return;
    Session game(windowed(STARTING_SIZE));
    startInCorner(game, desktop());
    const auto& shown = platform::Window::instance();
    const auto copies = platform::softwareGpu::PartialPresent::ofCurrentContext();
    ASSERT_TRUE(copies) << "the software GPU copies areas of its back buffer";

    const auto [width, height] = STARTING_SIZE;
    const std::vector<gpu::PixelRect> whole{{0, 0, width, height}};
    EXPECT_TRUE(copies->show(whole, height));
    // Counted for a taller picture than the buffer holds, and for a shorter one.
    EXPECT_FALSE(copies->show(whole, height + 200));
    EXPECT_FALSE(copies->show(whole, height - 200));
    EXPECT_TRUE(copies->show({{0, 0, width, 32}}, height));

    const auto presents = shown.presents();
    drawFrames(game, SETTLING_FRAMES);
    EXPECT_GT(shown.presents(), presents);
}

/// A desktop that gives the window a size of its own as it shows it, as a tiling window manager or a
/// session's restore does: the program keeps that size, and never asks back the one it opened with.
TEST_F(WindowOnTheDesktop, TheProgramKeepsTheSizeThatTheDesktopGivesItsWindowAsItShows) {
    openDesktop(false);
    if (!hasDesktop())
        return;
    Desktop& desktop = this->desktop();
    constexpr std::pair<int, int> GIVEN{1024, 640};
    desktop.manageGiving(GIVEN);
    Program game(tempDir());
    ASSERT_GT(game.pid(), 0);
    std::optional<XWindow> window;
    EXPECT_TRUE(waitFor([&] { return game.ended() || (window = desktop.answerRequests()); }, 120s))
        << game.said();
    if (!window)
        FAIL() << "no window: " << game.said();
    // Well into its start, granting what it asks.
    waitFor([&] { return desktop.answerRequests() && game.ended(); }, 5s);
    EXPECT_EQ(desktop.sizeOf(*window), GIVEN);
    desktop.askToClose(*window);
    if (!waitFor([&] { return desktop.answerRequests() && game.ended(); }, 60s))
        FAIL() << "the close request leaves it running: " << game.said();
    EXPECT_TRUE(game.endedWell()) << game.said();
}

} // namespace
} // namespace mirel::drive
