#include "platform/WindowSurface.h"

// Xlib's macros would reach every file built together with this one: it is built alone.
#include <epoxy/egl.h>
#include <epoxy/glx.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>

#include <algorithm>
#include <string_view>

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

    static const WindowSystem& instance() {
        static const WindowSystem loaded = [] {
            WindowSystem functions;
            if (void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD)) {
                const auto load = [library]<typename Function>(Function& function, const char* name) {
                    function = reinterpret_cast<Function>(dlsym(library, name));
                };
                load(functions.setErrorHandler, "XSetErrorHandler");
                load(functions.sync, "XSync");
                load(functions.queryExtension, "XQueryExtension");
                load(functions.internAtom, "XInternAtom");
                load(functions.getWindowProperty, "XGetWindowProperty");
                load(functions.release, "XFree");
                load(functions.sendEvent, "XSendEvent");
                load(functions.flush, "XFlush");
            }
            return functions;
        }();
        return loaded;
    }
    bool loaded() const {
        return setErrorHandler && sync && queryExtension && internAtom && getWindowProperty && release &&
               sendEvent && flush;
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
    const WindowSystem& windowSystem = WindowSystem::instance();
    // A window manager holds a handful of states at a time.
    constexpr long MOST_STATES = 64;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (windowSystem.getWindowProperty(x11->display, x11->window,
                                       windowSystem.atom(x11->display, "_NET_WM_STATE"), 0, MOST_STATES,
                                       False, XA_ATOM, &type, &format, &count, &after, &data) != Success)
        return std::nullopt;
    bool held = false;
    if (data && format == 32) {
        const auto* states = reinterpret_cast<const Atom*>(data);
        held = std::find(states, states + count,
                         windowSystem.atom(x11->display, "_NET_WM_STATE_FULLSCREEN")) != states + count;
    }
    if (data)
        windowSystem.release(data);
    return held;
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

} // namespace mirel::platform
