#pragma once

#include "platform/Time.h"
#include "platform/display/Color.h"

namespace mirel::engine {

/// A colour matrix that blends to its next value over time, on the engine's clock. It starts as the identity.
class ScreenColorMatrix {
public:
    void blendTo(const display::ColorMatrix& target, Millis duration);
    void update();

    const display::ColorMatrix& current() const { return _current; }

private:
    display::ColorMatrix _current = display::ColorTransform().toMatrix();
    display::ColorMatrix _base{};
    display::ColorMatrix _target{};
    double _lengthMs = 0;
    double _endTimeMs = 0;
    bool _running = false;
};

} // namespace mirel::engine
