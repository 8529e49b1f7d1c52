#pragma once

#include "platform/gpu/Pixels.h"

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace mirel::platform {

/// What a window does for a GPU that paints in software on the processor (Mesa's llvmpipe), whose every
/// painted and shown pixel, and every thread that it keeps in step, costs the processor.
namespace softwareGpu {

/// The screen's pixels up to which the software GPU paints on the game's own thread, with no threads of its
/// own. A frame paints a few markers, or at a step of the mist about half of the screen: at 1280 x 720 two
/// painting threads cost a fifth more of the processor than none, which paints as many frames within their
/// time, and the process held some 30 MB more at its peak with them, 25 MB more with one.
constexpr long PIXELS_ON_THE_GAMES_THREAD = 1280L * 720;
/// Beyond that, the pixels that one painting thread is given, up to `MAX_THREADS`: at 1280 x 720 two cost a
/// fifth less of the processor than four, and a third less than one for each of 15 cores.
constexpr long PIXELS_A_THREAD = 512L * 1024;
constexpr int MAX_THREADS = 4;

/// The painting threads that a window of that size is given on a machine of `cores`.
int paintingThreads(int width, int height, int cores);
/// Before the GL driver starts: gives the software GPU as many painting threads as a window of that size
/// needs, rather than one for each core, which spend more time waiting for each other at every draw than
/// painting the few pixels that most frames change. Nothing happens where the user chose a number, and only
/// that driver reads it.
void fitThreads(int width, int height);
/// After the context was made: forgets the number again where another driver took the window.
void keepThreadsOnlyFor(bool softwareGpu);
/// Whether the software GPU, if it is the driver, paints on the game's own thread with no threads of its
/// own, as in a window of up to `PIXELS_ON_THE_GAMES_THREAD`.
bool paintsOnTheGamesThread();

/// Gives back the process's pages of what the loader mapped unwritten from the program's and the libraries'
/// files: their code and constants, and the loader's tables, which it reads as it loads them. The kernel maps 64 KB around
/// each page first touched, so that much of what they hold never ran; the system's cache of files keeps
/// them, and what runs or is read again is mapped again at a minor fault. What the loader wrote, relocated,
/// stays, and so does a library whose code it relocates. Answers the bytes given back, resident or not.
std::size_t giveBackLibraryPages();

/// Loads the code of Mesa's GL driver on a thread of its own, so that the window's first context finds it
/// loaded: the driver and its compiler, some 25 ms of the loader's work, which the window's opening would
/// otherwise wait for after the video system has started. The driver's file serves every Mesa GPU, the
/// software one among them; where another vendor's driver takes the window, the load was in vain.
///
/// The loader lets no thread start, nor another library load, until it is done: what must not wait goes
/// before it.
class DriverAhead {
public:
    DriverAhead();
    /// Waits for the load, and lets go of the driver: a context made meanwhile holds it.
    ~DriverAhead();
    DriverAhead(const DriverAhead&) = delete;
    DriverAhead& operator=(const DriverAhead&) = delete;

private:
    void* _vendor = nullptr;
    void* _driver = nullptr;
    std::thread _loading;
};

/// Each copy of an area to the window flushes the driver three times and waits for the display server's
/// answer twice: some 16 µs of the game's processor. Two areas are shown as one rectangle around both when
/// that takes in no more than this many pixels besides theirs, which the server copies in about that time.
constexpr std::int64_t PIXELS_FOR_A_COPY = 32L * 1024;

/// `areas` in fewer rectangles that cover them all, each taking in another while that adds at most
/// `PIXELS_FOR_A_COPY` pixels that neither held. What the window shows is the same: the pixels taken in
/// besides were shown at the last present and have not changed since.
std::vector<gpu::PixelRect> fewerAreas(std::vector<gpu::PixelRect> areas);

/// Shows only the changed areas of a window whose back buffer keeps the picture (a software GPU in an X11
/// window), by copying them to the window, rather than the whole buffer at a swap.
class PartialPresent {
public:
    /// Answers null unless the current context can copy a part of its back buffer to the window.
    static std::unique_ptr<PartialPresent> ofCurrentContext();

    /// `areas` are of the screen, counted from its top, which is `height` tall. Answers whether the display
    /// server took them all (`copiedToWindow`).
    bool show(const std::vector<gpu::PixelRect>& areas, int height) const;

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
