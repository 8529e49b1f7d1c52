#include "platform/WindowSurface.h"

// Xlib's macros would reach every file built together with this one: it is built alone.
#include <epoxy/egl.h>
#include <epoxy/glx.h>

namespace mirel::platform {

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

} // namespace mirel::platform
