#pragma once

#include "base/Instances.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace mirel::gpu {
class Renderer;
}

namespace mirel::platform {

namespace softwareGpu {
class DriverAhead;
class PartialPresent;
} // namespace softwareGpu

struct WindowOptions {
    std::string title = "Mirel";
    int width = 1024;
    int height = 768;
    /// Draws into memory, with no display server.
    bool offscreen = false;
};

/// A short message in a dialog of the desktop's, with one button that dismisses it.
struct Message {
    std::string text;
    std::string title = WindowOptions{}.title;
    std::string button = "OK";
};

/// The game's one window and its OpenGL ES 3 context (24-bit depth, 8-bit stencil).
///
/// Until it is opened it is only a size, so code that never draws runs without a GPU.
/// A frame is `beginFrame()`, drawing through `renderer()`, then `present()`.
class Window : public Singleton<Window> {
public:
    Window();
    ~Window();

    /// Throws `std::runtime_error` when there is no display or no such context.
    void open(const WindowOptions& options);
    bool isOpen() const { return _renderer != nullptr; }
    bool isOffscreen() const { return _offscreen; }
    /// Whether a desktop shows the open window to somebody: not offscreen, nor on SDL's offscreen driver.
    bool isSeen() const;

    int width() const { return _width; }
    int height() const { return _height; }
    /// Asks for a new size, which holds at once.
    void resize(int width, int height);
    /// Takes over the size that the user gave the window; true when it changed.
    bool refreshSize();
    /// For a while after a change of size was asked for or reported, takes over the size that the window
    /// has by now; true when it changed. Called at each frame.
    bool settleSize();

    /// Whether the window fills the screen: as last asked, until the window manager tells otherwise.
    bool isFullScreen() const { return _fullScreen; }
    /// Asks the desktop to have the window fill the screen, or to give it back its own size.
    void setFullScreen(bool fullScreen);
    /// Takes over whether the window manager holds the window in full screen, which it may change by itself
    /// (at its own key, or another program's request); true when that changed. Asks the display server, so
    /// it is called at the window's events, not at each frame.
    bool refreshFullScreen();
    /// Where no window manager gives the window the keyboard, takes it, unless the window has it: at the
    /// player's press on the window and as it is shown again.
    void takeKeyboardUnmanaged();
    /// Hears of the window system's own events; while the window covers the screen without a window manager,
    /// it covers it again at each change of the screen's size, as a manager would.
    void noticeWindowSystem(const SDL_SysWMmsg& message);

    /// Only while open.
    gpu::Renderer& renderer() { return *_renderer; }
    void beginFrame();
    /// Shows the frame, unless nothing of it changed since the frame shown last, and answers whether it did.
    /// Read it back (`renderer().readPixels()`) before this.
    bool present();
    /// How many frames have been shown since the window opened.
    std::uint64_t presents() const { return _presents; }
    /// In place of a frame that would make the same calls as the one shown last: nothing is drawn or shown,
    /// and the picture stays. Answers false, and does nothing, unless the window keeps that picture whole.
    bool keepFrame();
    /// Whether the window shows the picture that the renderer keeps, as it was last painted.
    bool keepsPicture() const;
    /// The desktop lost what the window showed: the next `present` shows the frame, changed or not.
    void expose() { _exposed = true; }
    /// Where the window's back buffer keeps the picture and its driver can show a part of it, only the
    /// areas that a frame painted are shown (the default); otherwise the whole buffer is, at a swap.
    void showPaintedAreasOnly(bool only) { _showsAreasOnly = only; }

    SDL_Window* handle() const { return _window; }
    /// Has the renderer make the mipmaps of its textures and put its atlas sheets on the GPU in a context
    /// that shares the window's, on a thread of its own (`gpu::AsideContext`), as a window on a software GPU
    /// in X11 does from its opening. Answers whether it can.
    bool useContextAside();

    /// Shows the message over the window when it is open, and waits until the player dismisses it. Answers
    /// false when there is no desktop to show it on.
    bool showMessage(const Message& message) const;

private:
    void close();
    [[noreturn]] void failToOpen(const char* what);
    /// Has the GL driver load while the video system starts (`softwareGpu::DriverAhead`).
    void loadDriverAhead();
    void startContextAside();
    bool readSize();
    /// Once a window manager framed the window, shrinks a window whose frame would reach beyond the desktop's
    /// usable area to what the area holds, frame and all.
    void fitToDesktop();
    /// Whether the driver's back buffer, which may have been made anew for this frame, has the size that the
    /// frame was drawn at.
    bool bufferHasDrawnSize();
    /// Where no window manager answers a request for full screen, puts the window over the whole screen,
    /// above the others, or back where it was.
    void coverScreen(bool cover);
    /// Shows the whole back buffer, after which the driver sizes it anew for the next frame.
    void swapWholeBuffer();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    /// The context aside, with a hidden window of its own.
    SDL_Window* _asideWindow = nullptr;
    void* _asideContext = nullptr;
    std::unique_ptr<gpu::Renderer> _renderer;
    std::unique_ptr<softwareGpu::PartialPresent> _partialPresent;
    std::unique_ptr<softwareGpu::DriverAhead> _driverAhead;
    int _width = WindowOptions{}.width;
    int _height = WindowOptions{}.height;
    bool _eventsStarted = false;
    bool _videoStarted = false;
    bool _offscreen = false;
    bool _fullScreen = false;
    bool _exposed = false;
    /// Whether the context may be a GLX one.
    bool _glx = false;
    /// Frames left to watch the window's size for.
    int _settling = 0;
    /// Until when, in SDL's ticks, a window manager's frame is waited for, to fit the window in the desktop
    /// with it; 0 once that is done.
    std::uint64_t _fitUntil = 0;
    /// Where the window lay, and how large it was, before it covered the screen without a window manager.
    /// Where the window lay, and its size, before it covered the screen by itself.
    struct Place {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    std::optional<Place> _placeBeforeCovering;
    bool _showsAreasOnly = true;
    /// The picture's size changed since the last frame was drawn.
    bool _bufferResizes = false;
    /// The back buffer was swapped whole since the size of a picture kept in it was last confirmed.
    bool _bufferUnsure = false;
    std::uint64_t _presents = 0;
};

} // namespace mirel::platform
