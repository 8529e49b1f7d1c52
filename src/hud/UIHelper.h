#pragma once

namespace mirel::display {
class TextField;
}

/// Functions shared by the game's windows and widgets.
namespace mirel::hud::UIHelper {

/// Shrinks the field's font until its text fits with that margin.
// TODO: the shrinking, and the other helpers.
inline void makeTextFit(display::TextField& /*field*/, double /*margin*/ = 10) {}

} // namespace mirel::hud::UIHelper
