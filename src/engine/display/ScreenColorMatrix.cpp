/*
 * Moves a colour matrix in a straight line from its present value to a target: blendTo sets the
 * course, and repeated calls of update follow it.
 */
#include "engine/display/ScreenColorMatrix.h"

#include "engine/GameTime.h"

#include <cmath>

namespace mirel::engine {

void ScreenColorMatrix::blendTo(const display::ColorMatrix& target, Millis duration) {
    // Starting from the present value keeps a blend that interrupts another from jumping.
    _base = _current;
    _target = target;
    _lengthMs = duration.count();
    _endTimeMs = GameTime::currentTimeMS() + _lengthMs;
    _running = true;
}

void ScreenColorMatrix::update() {
    if (!_running)
        return;

    const double remaining = _endTimeMs - GameTime::currentTimeMS();
    _running = remaining > 0;
    // With 250 ms left of 1000, 0.75 is covered. At the end exactly 1 is used, which also keeps a
    // duration of zero from being divided by.
    const double covered = _running ? 1 - remaining / _lengthMs : 1;
    for (std::size_t i = 0; i < _current.size(); ++i)
        _current[i] = std::lerp(_base[i], _target[i], covered);
}

} // namespace mirel::engine
