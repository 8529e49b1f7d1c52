#include "platform/WindowSurface.h"

// Xlib's macros would reach every file built together with this one: it is built alone.
#include <epoxy/egl.h>
#include <epoxy/glx.h>

#include <dlfcn.h>

namespace mirel::platform {

namespace {

/// The window system's own functions, from its library that the GL driver loaded: the game does not link it.
struct WindowSystem {
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XQueryExtension) queryExtension = nullptr;

    static const WindowSystem& instance() {
        static const WindowSystem loaded = [] {
            WindowSystem functions;
            if (void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD)) {
                functions.setErrorHandler =
                    reinterpret_cast<decltype(&XSetErrorHandler)>(dlsym(library, "XSetErrorHandler"));
                functions.sync = reinterpret_cast<decltype(&XSync)>(dlsym(library, "XSync"));
                functions.queryExtension =
                    reinterpret_cast<decltype(&XQueryExtension)>(dlsym(library, "XQueryExtension"));
            }
            return functions;
        }();
        return loaded;
    }
    bool loaded() const { return setErrorHandler && sync && queryExtension; }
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

} // namespace mirel::platform
