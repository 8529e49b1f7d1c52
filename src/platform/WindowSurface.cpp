#include "platform/WindowSurface.h"

// Xlib's macros would reach every file built together with this one: it is built alone.
#include <epoxy/egl.h>
#include <epoxy/glx.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/extensions/Xrandr.h>

#include <dlfcn.h>

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

namespace mirel::platform {

namespace {

/// The window system's own functions, from its library that the GL driver loaded: the game does not link it.
struct WindowSystem {
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XQueryExtension) queryExtension = nullptr;
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XFree) release = nullptr;
    decltype(&XSendEvent) sendEvent = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XChangeProperty) changeProperty = nullptr;
    decltype(&XSetInputFocus) setInputFocus = nullptr;
    decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
    decltype(&XSelectInput) selectInput = nullptr;
    /// From the screen extension's library, where SDL loaded it.
    decltype(&XRRGetMonitors) getMonitors = nullptr;
    decltype(&XRRFreeMonitors) freeMonitors = nullptr;

    static const WindowSystem& instance() {
        static const WindowSystem loaded = [] {
            WindowSystem functions;
            const auto load = []<typename Function>(void* library, Function& function, const char* name) {
                function = reinterpret_cast<Function>(dlsym(library, name));
            };
            if (void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD)) {
                load(library, functions.setErrorHandler, "XSetErrorHandler");
                load(library, functions.sync, "XSync");
                load(library, functions.queryExtension, "XQueryExtension");
                load(library, functions.internAtom, "XInternAtom");
                load(library, functions.getWindowProperty, "XGetWindowProperty");
                load(library, functions.release, "XFree");
                load(library, functions.sendEvent, "XSendEvent");
                load(library, functions.flush, "XFlush");
                load(library, functions.changeProperty, "XChangeProperty");
                load(library, functions.setInputFocus, "XSetInputFocus");
                load(library, functions.getWindowAttributes, "XGetWindowAttributes");
                load(library, functions.selectInput, "XSelectInput");
            }
            if (void* library = dlopen("libXrandr.so.2", RTLD_NOW | RTLD_NOLOAD)) {
                load(library, functions.getMonitors, "XRRGetMonitors");
                load(library, functions.freeMonitors, "XRRFreeMonitors");
            }
            return functions;
        }();
        return loaded;
    }
    bool loaded() const {
        return setErrorHandler && sync && queryExtension && internAtom && getWindowProperty && release &&
               sendEvent && flush && changeProperty && setInputFocus && getWindowAttributes && selectInput;
    }
    /// The display connection knows the atoms that SDL asked for, so this makes no round trip for them.
    Atom atom(Display* display, const char* name) const { return internAtom(display, name, False); }
};

/// An SDL window's display connection and X11 window.
struct X11Window {
    Display* display = nullptr;
    ::Window window = 0;
};

std::optional<X11Window> x11WindowOf(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::string_view(driver) != "x11" || !WindowSystem::instance().loaded())
        return std::nullopt;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    return X11Window{info.info.x11.display, info.info.x11.window};
}

/// The 32-bit values of a window's property, of the type given; none where it has no such property.
template <typename Value>
std::vector<Value> valuesOf(const X11Window& x11, ::Window window, const char* property, Atom type) {
    const WindowSystem& windowSystem = WindowSystem::instance();
    // A window manager holds a handful of states at a time, and one check window.
    constexpr long MOST_VALUES = 64;
    Atom found = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<Value> values;
    if (windowSystem.getWindowProperty(x11.display, window, windowSystem.atom(x11.display, property), 0,
                                       MOST_VALUES, False, type, &found, &format, &count, &after,
                                       &data) == Success &&
        data && format == 32 && found == type) {
        // Xlib hands 32-bit values over as longs.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + count);
    }
    if (data)
        windowSystem.release(data);
    return values;
}

/// While it lives, the display server's faults are noted rather than ending the program, as they do unasked:
/// for requests that may be refused with no fault of the game's, about another client's window, which may go
/// at any moment, or about the game's own while it is not shown.
class FaultsNoted {
public:
    explicit FaultsNoted(Display* display)
        : _display(display), _former(WindowSystem::instance().setErrorHandler(note)) {
        faulted = false;
    }
    ~FaultsNoted() {
        WindowSystem::instance().sync(_display, False);
        WindowSystem::instance().setErrorHandler(_former);
    }
    FaultsNoted(const FaultsNoted&) = delete;
    FaultsNoted& operator=(const FaultsNoted&) = delete;

    /// Whether the server refused anything so far.
    bool faultedYet() const {
        WindowSystem::instance().sync(_display, False);
        return faulted;
    }

private:
    static int note(Display*, XErrorEvent*) {
        faulted = true;
        return 0;
    }
    static inline bool faulted = false;

    Display* _display;
    XErrorHandler _former;
};

/// The shared memory extension's request that puts a part of the driver's buffer in the window.
constexpr int SHARED_MEMORY_PUT_IMAGE = 3;

/// While a copy runs: the request that the shared memory extension's copies are made with, the handler of
/// the display server's faults from before, and whether a copy was refused.
int sharedMemoryRequest = -1;
XErrorHandler formerHandler = nullptr;
bool copyRefused = false;

int noteRefusedCopy(Display* display, XErrorEvent* error) {
    if (error->request_code == sharedMemoryRequest && error->minor_code == SHARED_MEMORY_PUT_IMAGE &&
        error->error_code == BadValue) {
        copyRefused = true;
        return 0;
    }
    return formerHandler ? formerHandler(display, error) : 0;
}

} // namespace

std::optional<std::pair<int, int>> drawnSurfaceSize(bool glx) {
    if (epoxy_has_egl() && eglGetCurrentContext() != EGL_NO_CONTEXT) {
        EGLint width = 0;
        EGLint height = 0;
        const EGLDisplay display = eglGetCurrentDisplay();
        const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
        if (eglQuerySurface(display, surface, EGL_WIDTH, &width) &&
            eglQuerySurface(display, surface, EGL_HEIGHT, &height) && width > 0 && height > 0)
            return std::pair{int(width), int(height)};
        return std::nullopt;
    }
    if (!glx || !glXGetCurrentContext())
        return std::nullopt;
    // A round trip to the X server, of some 30 microseconds.
    unsigned width = 0;
    unsigned height = 0;
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    glXQueryDrawable(display, drawable, GLX_WIDTH, &width);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &height);
    if (width == 0 || height == 0)
        return std::nullopt;
    return std::pair{int(width), int(height)};
}

bool copiedToWindow(const std::function<void()>& copy) {
    const WindowSystem& windowSystem = WindowSystem::instance();
    Display* display = glXGetCurrentContext() ? glXGetCurrentDisplay() : nullptr;
    if (!display || !windowSystem.loaded()) {
        copy();
        return true;
    }
    if (sharedMemoryRequest < 0) {
        int event = 0;
        int error = 0;
        if (!windowSystem.queryExtension(display, "MIT-SHM", &sharedMemoryRequest, &event, &error))
            sharedMemoryRequest = 0;
    }
    copyRefused = false;
    formerHandler = windowSystem.setErrorHandler(noteRefusedCopy);
    copy();
    // The server's answers to the copies come back by now, a round trip of some 30 microseconds.
    windowSystem.sync(display, False);
    windowSystem.setErrorHandler(formerHandler);
    return !copyRefused;
}

std::optional<bool> heldFullScreen(SDL_Window* window) {
    const auto x11 = x11WindowOf(window);
    if (!x11)
        return std::nullopt;
    const auto states = valuesOf<Atom>(*x11, x11->window, "_NET_WM_STATE", XA_ATOM);
    return std::ranges::count(states,
                              WindowSystem::instance().atom(x11->display, "_NET_WM_STATE_FULLSCREEN")) > 0;
}

void askForFullScreen(SDL_Window* window, bool fullScreen) {
    const auto x11 = x11WindowOf(window);
    if (!x11)
        return;
    const WindowSystem& windowSystem = WindowSystem::instance();
    constexpr long REMOVE = 0;
    constexpr long ADD = 1;
    constexpr long FROM_AN_APPLICATION = 1;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = x11->window;
    event.xclient.message_type = windowSystem.atom(x11->display, "_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = fullScreen ? ADD : REMOVE;
    event.xclient.data.l[1] = long(windowSystem.atom(x11->display, "_NET_WM_STATE_FULLSCREEN"));
    event.xclient.data.l[3] = FROM_AN_APPLICATION;
    windowSystem.sendEvent(x11->display, DefaultRootWindow(x11->display), False,
                           SubstructureNotifyMask | SubstructureRedirectMask, &event);
    windowSystem.flush(x11->display);
}

std::optional<bool> windowManagerRuns(SDL_Window* window) {
    const auto x11 = x11WindowOf(window);
    if (!x11)
        return std::nullopt;
    constexpr const char* CHECK = "_NET_SUPPORTING_WM_CHECK";
    const auto said = valuesOf<::Window>(*x11, DefaultRootWindow(x11->display), CHECK, XA_WINDOW);
    if (said.empty())
        return false;
    // A manager that ended, even killed, leaves the root's word behind, but its window went with it.
    const FaultsNoted faults(x11->display);
    const auto confirmed = valuesOf<::Window>(*x11, said.front(), CHECK, XA_WINDOW);
    return !faults.faultedYet() && confirmed.size() == 1 && confirmed.front() == said.front();
}

void recordFullScreen(SDL_Window* window, bool fullScreen) {
    const auto x11 = x11WindowOf(window);
    if (!x11)
        return;
    const WindowSystem& windowSystem = WindowSystem::instance();
    const Atom state = windowSystem.atom(x11->display, "_NET_WM_STATE");
    const Atom full = windowSystem.atom(x11->display, "_NET_WM_STATE_FULLSCREEN");
    auto states = valuesOf<Atom>(*x11, x11->window, "_NET_WM_STATE", XA_ATOM);
    std::erase(states, full);
    if (fullScreen)
        states.push_back(full);
    // Xlib takes 32-bit values as longs.
    std::vector<long> values(states.begin(), states.end());
    windowSystem.changeProperty(x11->display, x11->window, state, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(values.data()), int(values.size()));
    windowSystem.flush(x11->display);
}

std::optional<SDL_Rect> screenUnder(SDL_Window* window) {
    const auto x11 = x11WindowOf(window);
    if (!x11)
        return std::nullopt;
    const WindowSystem& windowSystem = WindowSystem::instance();
    const ::Window root = DefaultRootWindow(x11->display);
    XWindowAttributes screen{};
    if (!windowSystem.getWindowAttributes(x11->display, root, &screen))
        return std::nullopt;
    int count = 0;
    XRRMonitorInfo* monitors = windowSystem.getMonitors && windowSystem.freeMonitors
                                   ? windowSystem.getMonitors(x11->display, root, True, &count)
                                   : nullptr;
    if (!monitors || count == 0) {
        if (monitors)
            windowSystem.freeMonitors(monitors);
        return SDL_Rect{0, 0, screen.width, screen.height};
    }
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
    const SDL_Point middle{x + width / 2, y + height / 2};
    // The monitor that holds the window's middle, else the first.
    const auto boundsOf = [](const XRRMonitorInfo& monitor) {
        return SDL_Rect{monitor.x, monitor.y, monitor.width, monitor.height};
    };
    SDL_Rect covered = boundsOf(monitors[0]);
    for (const XRRMonitorInfo& monitor : std::span(monitors, std::size_t(count))) {
        if (const SDL_Rect bounds = boundsOf(monitor); SDL_PointInRect(&middle, &bounds)) {
            covered = bounds;
            break;
        }
    }
    windowSystem.freeMonitors(monitors);
    return covered;
}

void watchScreen(SDL_Window* window) {
    const auto x11 = x11WindowOf(window);
    if (!x11)
        return;
    const WindowSystem& windowSystem = WindowSystem::instance();
    const ::Window root = DefaultRootWindow(x11->display);
    XWindowAttributes screen{};
    // What SDL has the root tell it stays so.
    if (windowSystem.getWindowAttributes(x11->display, root, &screen) &&
        !(screen.your_event_mask & StructureNotifyMask))
        windowSystem.selectInput(x11->display, root, screen.your_event_mask | StructureNotifyMask);
    windowSystem.flush(x11->display);
}

bool isScreenChange(const SDL_SysWMmsg& message) {
    if (message.subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& event = message.msg.x11.event;
    return event.type == ConfigureNotify && event.xconfigure.window == DefaultRootWindow(event.xany.display);
}

void takeKeyboard(SDL_Window* window) {
    const auto x11 = x11WindowOf(window);
    if (!x11)
        return;
    // Refused only while the window is not shown, which is no fault.
    const FaultsNoted faults(x11->display);
    WindowSystem::instance().setInputFocus(x11->display, x11->window, RevertToPointerRoot, CurrentTime);
}

} // namespace mirel::platform
