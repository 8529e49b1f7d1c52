#pragma once

#include "base/Callback.h"

namespace mirel::display {
class MovieClip;
}

namespace mirel::guided {

/// Lifts a button of the menu bar and points at it until it is tapped. Menus take a while to come in and may
/// fold away again, so it looks for the button every frame, and follows the one that the finder gives.
class MenuPointer : public Tracked {
public:
    using Finder = Callback<display::MovieClip*()>;

    /// The button is back in its menu by the time `onTap` and its own handler run.
    void pointAt(Finder find, Callback<> onTap);
    void cancel();
    /// Null until it has been found.
    display::MovieClip* button() const { return _button; }

private:
    void follow();
    void lift(display::MovieClip& button);
    void letGo();
    void onTap();

    Finder _find;
    Callback<> _onTap;
    Weak<display::MovieClip> _button;
};

} // namespace mirel::guided
