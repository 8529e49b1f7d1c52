#pragma once

#include <SDL_rect.h>

#include <functional>
#include <optional>
#include <utility>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace mirel::platform {

/// The width and height of what the current OpenGL context draws into, as the display system has it; nothing
/// when no context is current or the size cannot be read. A desktop may leave a window as it was whatever it
/// was asked, while SDL reports the size asked for: this is the size that the picture must have.
/// `glx` says that the context may be a GLX one, as on X11.
std::optional<std::pair<int, int>> drawnSurfaceSize(bool glx);

/// Runs `copy`, which copies areas of the current GLX context's back buffer to its window, and answers whether
/// the display server took every area. The driver counts an area's rows from the foot of the buffer as it
/// last sized it, which it may do for the size that the window has at any moment of a frame: a window that a
/// desktop resizes over and over can have a buffer of another height than the frame was drawn at, and the
/// server refuses the rows that lie beyond it. Refused, nothing of the area was shown, and the program goes on;
/// every other fault of the display server ends it, as it does unasked.
bool copiedToWindow(const std::function<void()>& copy);

/// Whether the window manager holds the X11 window in full screen, as the window's state says, which the
/// manager changes by itself too (its own key, or another program's request), where SDL records only what
/// it asked for; nothing where the window is not an X11 one. A round trip to the display server.
std::optional<bool> heldFullScreen(SDL_Window* window);

/// Asks the window manager to put the X11 window in full screen, or to give it back its own size, in the
/// request that SDL would make; nothing where the window is not an X11 one. For a window whose state SDL
/// records wrongly, where SDL asks for nothing.
void askForFullScreen(SDL_Window* window, bool fullScreen);

/// Whether a window manager runs on the X11 window's display: one says so on the screen's root and confirms
/// it on a window of its own, which goes with it when it ends; nothing where the window is not an X11 one.
/// Round trips to the display server.
std::optional<bool> windowManagerRuns(SDL_Window* window);

/// Where no window manager keeps the X11 window's state, records in it whether the window fills the screen,
/// as a manager would (`heldFullScreen` reads it, and a manager that starts later holds it so).
void recordFullScreen(SDL_Window* window, bool fullScreen);

/// What the X11 window fills when it covers the screen, as the display server has it now: the monitor under
/// the window's middle, or the whole screen where the server tells of no monitors (SDL keeps what it read
/// as it started); nothing where the window is not an X11 one.
std::optional<SDL_Rect> screenUnder(SDL_Window* window);

/// Has the display server tell of changes to the screen's size, which come as SDL's window system events,
/// once SDL passes those on (`SDL_SYSWMEVENT`); `isScreenChange` tells them from the rest.
void watchScreen(SDL_Window* window);
bool isScreenChange(const SDL_SysWMmsg& message);

/// Gives the X11 window the keyboard, as only a window manager does otherwise: when the window goes, the
/// keyboard goes back to whichever window the pointer is over, rather than to none.
void takeKeyboard(SDL_Window* window);

} // namespace mirel::platform
