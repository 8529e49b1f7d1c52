#pragma once

#include <optional>
#include <utility>

namespace mirel::platform {

/// The width and height of what the current OpenGL context draws into, as the display system has it; nothing
/// when no context is current or the size cannot be read. A desktop may leave a window as it was whatever it
/// was asked, while SDL reports the size asked for: this is the size that the picture must have.
/// `glx` says that the context may be a GLX one, as on X11.
std::optional<std::pair<int, int>> drawnSurfaceSize(bool glx);

} // namespace mirel::platform
