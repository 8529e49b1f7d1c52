#pragma once

namespace mirel::display {
class DisplayObjectContainer;
}

namespace mirel::ui {

/// Fills the children of a skin whose names ask for a tiled pattern.
// TODO: the filling and the clearing.
struct RepeatingBackgroundMaker {
    static void autoFillPattern(display::DisplayObjectContainer* /*clip*/) {}
    static void clearRepeatingBackground(display::DisplayObjectContainer* /*clip*/) {}
};

} // namespace mirel::ui
