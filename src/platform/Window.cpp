#include "platform/Window.h"

#include "platform/SoftwareGpu.h"
#include "platform/WindowSurface.h"
#include "platform/gpu/AsideContext.h"
#include "platform/gpu/Renderer.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace mirel::platform {

namespace {

constexpr int MIN_WIDTH = 640;
constexpr int MIN_HEIGHT = 480;
/// How long, in frames, the window's surface is watched after its size was asked for or reported.
constexpr int SETTLING_FRAMES = 120;
/// How long, in real time, a window manager is given after the window opened to say how large a frame it put
/// around the window, in milliseconds.
constexpr Uint64 FITTING_TIME = 5000;

constexpr std::pair<SDL_GLattr, int> CONTEXT_ATTRIBUTES[] = {
    {SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES},
    {SDL_GL_CONTEXT_MAJOR_VERSION, 3},
    {SDL_GL_CONTEXT_MINOR_VERSION, 0},
    {SDL_GL_RED_SIZE, 8},
    {SDL_GL_GREEN_SIZE, 8},
    {SDL_GL_BLUE_SIZE, 8},
    {SDL_GL_DEPTH_SIZE, 24},
    {SDL_GL_STENCIL_SIZE, 8},
    {SDL_GL_DOUBLEBUFFER, 1},
};

/// The longest line of a message, in characters.
constexpr std::size_t MESSAGE_WIDTH = 72;

/// Some desktops' dialogs break a message's lines only where the text does, and cut off the rest: this
/// breaks them between words too. A word longer than a line stands on a line of its own.
std::string wrapped(std::string_view text, std::size_t width) {
    std::string lines;
    std::size_t column = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
        const std::string_view word = text.substr(start, end - start);
        // Characters, not bytes: only a character's first byte counts.
        const auto length = static_cast<std::size_t>(
            std::ranges::count_if(word, [](char byte) { return (byte & 0xC0) != 0x80; }));
        if (column > 0 && column + 1 + length > width) {
            lines += '\n';
            column = 0;
        } else if (column > 0) {
            lines += ' ';
            ++column;
        }
        lines += word;
        column += length;
        if (end == text.size())
            return lines;
        if (text[end] == '\n') {
            lines += '\n';
            column = 0;
        }
        start = end + 1;
    }
}

} // namespace

Window::Window() = default;

Window::~Window() {
    close();
}

bool Window::showMessage(const Message& message) const {
    // Needs neither an open window nor SDL's video, and fails at once when no display server answers.
    const SDL_MessageBoxButtonData button{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                                              SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                                          0, message.button.c_str()};
    const std::string text = wrapped(message.text, MESSAGE_WIDTH);
    const SDL_MessageBoxData box{
        SDL_MESSAGEBOX_INFORMATION, _window, message.title.c_str(), text.c_str(), 1, &button, nullptr};
    // The dialog reads its text in the desktop's locale. Where the player's locale is not installed it keeps
    // the game's, which must then read UTF-8 too, or the text is cut at its first accented letter.
    const std::string characters = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C.UTF-8");
    int pressed = -1;
    const bool shown = SDL_ShowMessageBox(&box, &pressed) == 0;
    std::setlocale(LC_CTYPE, characters.c_str());
    return shown;
}

bool Window::isSeen() const {
    const char* driver = _window ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver && !_offscreen && std::string_view(driver) != "offscreen";
}

void Window::open(const WindowOptions& options) {
    close();
    _presents = 0;
    _fitUntil = 0;
    _bufferResizes = _bufferUnsure = false;
    _offscreen = options.offscreen;
    _width = options.width;
    _height = options.height;

    if (_offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!_offscreen)
        softwareGpu::fitThreads(_width, _height);
    // A request to close the window is the game's to answer (`Application::requestClose`), and the hidden
    // window of the context aside would keep SDL from turning it into a request to quit anyway.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (!_offscreen)
        loadDriverAhead();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        failToOpen("start the video system");
    _videoStarted = true;
    // With no display in reach SDL takes its offscreen driver, where the game would play on unseen; only
    // SDL_VIDEODRIVER may ask for that.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !_offscreen && !std::getenv("SDL_VIDEODRIVER") &&
        (!driver || std::string_view(driver) == "offscreen")) {
        close();
        throw std::runtime_error("Could not open a window: no display is in reach");
    }

    for (auto [attribute, value] : CONTEXT_ATTRIBUTES)
        SDL_GL_SetAttribute(attribute, value);
    // Offscreen the renderer draws into a buffer of its own, so the window's surface, as large as the screen
    // under a software GPU, would only take memory.
    // A size asked for that the desktop has no room for is cut to the room it has, and once a window manager
    // has framed the window, to the room that the frame leaves (`fitToDesktop`).
    SDL_Rect usable{};
    if (!_offscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        _width = std::min(_width, usable.w);
        _height = std::min(_height, usable.h);
    }
    // The window is shown only once its least size is set: on X11 setting it asks for the window's size and
    // place as the window library last knew them, which would undo what a desktop did to the window
    // meanwhile.
    _window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         _offscreen ? 1 : _width, _offscreen ? 1 : _height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (_offscreen ? 0 : SDL_WINDOW_HIDDEN));
    if (!_window)
        failToOpen("open a window");
    if (!_offscreen) {
        SDL_SetWindowMinimumSize(_window, std::min(_width, MIN_WIDTH), std::min(_height, MIN_HEIGHT));
        SDL_ShowWindow(_window);
        // Without a window manager SDL gives the shown window the keyboard in a way that leaves it with no
        // window once this one goes, as when a second copy's notice closes over the first.
        if (windowManagerRuns(_window) == false)
            takeKeyboard(_window);
        _fitUntil = SDL_GetTicks64() + FITTING_TIME;
    }

    _context = SDL_GL_CreateContext(_window);
    // The context holds the driver that it took, if it is that one.
    _driverAhead.reset();
    if (!_context)
        failToOpen("create an OpenGL ES 3 context");
    SDL_GL_SetSwapInterval(_offscreen ? 0 : 1);
    _renderer = std::make_unique<gpu::Renderer>(_offscreen);
    // A software GPU pays for every pixel that it paints, and most frames change few.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    _renderer->setRetained(!_offscreen, driver == "x11");
    _glx = driver == "x11";
    softwareGpu::keepThreadsOnlyFor(gpu::Renderer::paintsInSoftware());
    if (driver == "x11" && gpu::Renderer::paintsInSoftware())
        startContextAside();
    if (driver == "x11" && _renderer->keepsPictureInWindow() &&
        !SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE))
        _partialPresent = softwareGpu::PartialPresent::ofCurrentContext();
}

void Window::loadDriverAhead() {
    // SDL's first start of a system opens the session bus, which loads its library, and the loader loads
    // one library at a time: the video system, which starts on the desktop beside the driver's load, must
    // find that done.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return;
    _eventsStarted = true;
    _driverAhead = std::make_unique<softwareGpu::DriverAhead>();
}

bool Window::useContextAside() {
    if (_renderer && !_asideContext)
        startContextAside();
    return _renderer && _renderer->hasAside();
}

void Window::startContextAside() {
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    _asideWindow = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    _asideContext = _asideWindow ? SDL_GL_CreateContext(_asideWindow) : nullptr;
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    SDL_GL_MakeCurrent(_window, _context);
    // Without it the renderer does all of its work itself.
    if (!_asideContext) {
        if (_asideWindow)
            SDL_DestroyWindow(std::exchange(_asideWindow, nullptr));
        return;
    }
    SDL_Window* window = _asideWindow;
    SDL_GLContext context = _asideContext;
    _renderer->useAside(std::make_unique<gpu::AsideContext>(
        [window, context] { return SDL_GL_MakeCurrent(window, context) == 0; },
        [window] {
            SDL_GL_MakeCurrent(window, nullptr);
            // The window library keeps the current context per thread; a thread it did not make must give
            // that back.
            SDL_TLSCleanup();
        },
        gpu::Renderer::linkFirstAhead));
}

void Window::failToOpen(const char* what) {
    const auto message = fmt::format("Could not {}: {}", what, SDL_GetError());
    close();
    throw std::runtime_error(message);
}

void Window::close() {
    _placeBeforeCovering.reset();
    _driverAhead.reset();
    _partialPresent.reset();
    // The renderer stops the thread of the context aside.
    _renderer.reset();
    if (_asideContext)
        SDL_GL_DeleteContext(std::exchange(_asideContext, nullptr));
    if (_asideWindow)
        SDL_DestroyWindow(std::exchange(_asideWindow, nullptr));
    if (_context)
        SDL_GL_DeleteContext(std::exchange(_context, nullptr));
    if (_window)
        SDL_DestroyWindow(std::exchange(_window, nullptr));
    if (std::exchange(_videoStarted, false))
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (std::exchange(_eventsStarted, false))
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void Window::resize(int width, int height) {
    const std::pair before{_width, _height};
    _width = std::max(1, width);
    _height = std::max(1, height);
    if (_window && !_offscreen) {
        SDL_SetWindowSize(_window, _width, _height);
        _settling = SETTLING_FRAMES;
        _bufferResizes |= before != std::pair{_width, _height};
    }
}

bool Window::refreshSize() {
    if (!_window || _offscreen)
        return false;
    // The desktop may grant what was asked later, when SDL, which reported it at once, tells of it no more.
    _settling = SETTLING_FRAMES;
    return readSize();
}

bool Window::settleSize() {
    if (!_window || _offscreen)
        return false;
    fitToDesktop();
    if (_settling == 0)
        return false;
    --_settling;
    return readSize();
}

void Window::fitToDesktop() {
    if (_fitUntil == 0 || _fullScreen)
        return;
    if (SDL_GetTicks64() > _fitUntil) {
        _fitUntil = 0;
        return;
    }
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    // Without a window manager there is no frame, and a window manager tells of its frame once it has put
    // the window in one.
    if (SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right) != 0 ||
        top + left + bottom + right == 0)
        return;
    _fitUntil = 0;
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (SDL_GetDisplayUsableBounds(std::max(display, 0), &usable) != 0)
        return;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(_window, &x, &y);
    SDL_GetWindowSize(_window, &width, &height);
    const int roomWidth = usable.w - left - right;
    const int roomHeight = usable.h - top - bottom;
    const SDL_Rect frame{x - left, y - top, width + left + right, height + top + bottom};
    SDL_Rect common{};
    if (SDL_IntersectRect(&frame, &usable, &common) && SDL_RectEquals(&frame, &common))
        return;
    // No larger than the room, and moved only as far as the frame must be to lie in it.
    width = std::max(1, std::min(width, roomWidth));
    height = std::max(1, std::min(height, roomHeight));
    x = std::clamp(x, usable.x + left, usable.x + left + roomWidth - width);
    y = std::clamp(y, usable.y + top, usable.y + top + roomHeight - height);
    SDL_SetWindowSize(_window, width, height);
    SDL_SetWindowPosition(_window, x, y);
    // The picture is laid out anew for the size that the window takes.
    _settling = SETTLING_FRAMES;
}

bool Window::readSize() {
    const std::pair before{_width, _height};
    SDL_GetWindowSize(_window, &_width, &_height);
    // SDL reports the size that was asked for, and a desktop without a window manager leaves the window as
    // it was: the picture is drawn, and taps are read, at the size of what the window really shows.
    if (const auto surface = drawnSurfaceSize(_glx))
        std::tie(_width, _height) = *surface;
    const bool changed = before != std::pair{_width, _height};
    _bufferResizes |= changed;
    return changed;
}

bool Window::bufferHasDrawnSize() {
    if (!_bufferUnsure)
        return true;
    // Read after the frame was drawn, so after the driver took up the window's size for its buffer.
    const auto surface = drawnSurfaceSize(_glx);
    if (!surface || *surface == std::pair{_width, _height}) {
        _bufferUnsure = false;
        return true;
    }
    // The window changed meanwhile: its new size is read at the next frames, and the buffer, made anew,
    // painted whole.
    _settling = std::max(_settling, 1);
    _exposed = true;
    return false;
}

void Window::swapWholeBuffer() {
    SDL_GL_SwapWindow(_window);
    _bufferUnsure = _renderer->keepsPictureInWindow();
}

void Window::setFullScreen(bool fullScreen) {
    _fullScreen = fullScreen;
    _fitUntil = 0;
    if (!_window || _offscreen)
        return;
    // SDL asks a window manager, and where none runs nobody answers.
    if (windowManagerRuns(_window) == false)
        coverScreen(fullScreen);
    // SDL records only what it asked for, and asks nothing when that is what is asked now: the window
    // manager may have changed the window's state by itself since.
    else if (const bool recorded = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
             recorded != fullScreen)
        SDL_SetWindowFullscreen(_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    else if (heldFullScreen(_window) == !fullScreen)
        askForFullScreen(_window, fullScreen);
    _settling = SETTLING_FRAMES;
}

void Window::coverScreen(bool cover) {
    if (cover) {
        const auto screen = screenUnder(_window);
        if (!screen)
            return;
        // Asked again while it covers the screen, it keeps where it lay before.
        if (!_placeBeforeCovering) {
            Place place;
            SDL_GetWindowPosition(_window, &place.x, &place.y);
            SDL_GetWindowSize(_window, &place.width, &place.height);
            _placeBeforeCovering = place;
        }
        SDL_SetWindowPosition(_window, screen->x, screen->y);
        SDL_SetWindowSize(_window, screen->w, screen->h);
        SDL_RaiseWindow(_window);
        watchScreen(_window);
    } else if (const auto place = std::exchange(_placeBeforeCovering, std::nullopt)) {
        SDL_SetWindowSize(_window, place->width, place->height);
        SDL_SetWindowPosition(_window, place->x, place->y);
    }
    // SDL passes on every event of the window system while asked to, so only while the window covers the
    // screen.
    SDL_EventState(SDL_SYSWMEVENT, cover ? SDL_ENABLE : SDL_IGNORE);
    recordFullScreen(_window, cover);
}

void Window::noticeWindowSystem(const SDL_SysWMmsg& message) {
    if (_placeBeforeCovering && isScreenChange(message)) {
        coverScreen(true);
        _settling = SETTLING_FRAMES;
    }
}

void Window::takeKeyboardUnmanaged() {
    if (_window && !_offscreen && SDL_GetKeyboardFocus() != _window && windowManagerRuns(_window) == false)
        takeKeyboard(_window);
}

bool Window::refreshFullScreen() {
    if (!_window || _offscreen)
        return false;
    const auto held = heldFullScreen(_window);
    if (!held || *held == _fullScreen)
        return false;
    _fullScreen = *held;
    return true;
}

void Window::beginFrame() {
    // The driver of a window that keeps its picture in the back buffer sizes that buffer anew only at the
    // first drawing after a swap, and a copy of an area to the window names rows of the buffer: rows
    // counted for a taller picture than the buffer holds are refused by the display server, which ends the
    // game, and in a shorter one the picture lands lower than the window's top. So the size of the picture
    // changes only with a swap before it is drawn, which shows the picture shown last once more.
    if (std::exchange(_bufferResizes, false) && _renderer->keepsPictureInWindow())
        swapWholeBuffer();
    _renderer->beginFrame(_width, _height);
}

bool Window::keepFrame() {
    return keepsPicture() && _renderer->keepFrame();
}

bool Window::keepsPicture() const {
    return isOpen() && !_exposed && !_bufferResizes;
}

bool Window::present() {
    // What the desktop lost is painted again.
    if (std::exchange(_exposed, false))
        _renderer->forgetPicture();
    const bool painted = _renderer->endFrame();
    if (_offscreen || !painted)
        return false;
    ++_presents;
    _renderer->copyToWindow();
    // A frame that changed a marker shows the marker, not the whole screen again.
    _renderer->presentThrough([this] {
        if (!_partialPresent || !_showsAreasOnly || !_renderer->keepsPictureInWindow() || !bufferHasDrawnSize())
            return swapWholeBuffer();
        if (_partialPresent->show(_renderer->paintedAreas(), _height))
            return;
        // The driver sized its buffer anew meanwhile, for a window that changed size once more: the frame
        // is shown whole, the window's size read at the next frames, and the new buffer painted whole.
        swapWholeBuffer();
        _settling = std::max(_settling, 1);
        _exposed = true;
    });
    return true;
}

} // namespace mirel::platform
