#pragma once

namespace mirel::display {
class DisplayObject;
}

namespace mirel::ui {

/// Animates a picture of a clip while the clip itself is off the display.
class ITransition {
public:
    virtual ~ITransition() = default;

    /// Takes charge of a clip that has a parent.
    virtual void setClip(display::DisplayObject& clip) = 0;
    virtual void takeSnapShot() = 0;
    /// Starts the next animation.
    virtual void go() = 0;
    /// Ends a running animation at once.
    virtual void clear() = 0;
};

} // namespace mirel::ui
