#pragma once

#include "platform/gpu/Pixels.h"

#include <memory>
#include <vector>

namespace mirel::platform {

/// What a window does for a GPU that paints in software on the processor (Mesa's llvmpipe), whose every
/// painted and shown pixel, and every thread that it keeps in step, costs the processor.
namespace softwareGpu {

/// Before the GL driver starts: gives the software GPU as many painting threads as a window of that size
/// needs, rather than one for each core, which spend more time waiting for each other at every draw than
/// painting the few pixels that most frames change. Nothing happens where the user chose a number, and only
/// that driver reads it.
void fitThreads(int width, int height);
/// After the context was made: forgets the number again where another driver took the window.
void keepThreadsOnlyFor(bool softwareGpu);

/// Shows only the changed areas of a window whose back buffer keeps the picture (a software GPU in an X11
/// window), by copying them to the window, rather than the whole buffer at a swap.
class PartialPresent {
public:
    /// Answers null unless the current context can copy a part of its back buffer to the window.
    static std::unique_ptr<PartialPresent> ofCurrentContext();

    /// `areas` are of the screen, counted from its top, which is `height` tall.
    void show(const std::vector<gpu::PixelRect>& areas, int height) const;

private:
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width,
                                   int height);
    using CurrentDrawable = unsigned long (*)();
    PartialPresent(void* display, CurrentDrawable drawable, CopySubBuffer copy)
        : _display(display), _drawable(drawable), _copy(copy) {}

    void* _display;
    CurrentDrawable _drawable;
    CopySubBuffer _copy;
};

} // namespace softwareGpu
} // namespace mirel::platform
