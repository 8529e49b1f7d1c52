/*
 * Tweens a number by the clock, not by counting frames: `setup` fixes an end time, and each frame
 * `step` works out the value from the time left. The setter in `_property` doubles as the running
 * flag, so `destroy` clears it, and `run` sweeps finished tweens out of its shared list before
 * adding one.
 */
#include "foundation/Mutator.h"

#include "foundation/Clock.h"

#include <cmath>
#include <list>

namespace mirel {
namespace {

struct UnownedMutators : Singleton<UnownedMutators> {
    std::list<Mutator> all;
};

} // namespace

void Mutator::setup(Property property, Style style, double end, Millis duration, bool wholeNumbers,
                    Callback<> onEnd) {
    _property = std::move(property);
    _onEnd = std::move(onEnd);
    _style = style;
    _end = end;
    // Signed: from 10 to 4 the range is -6, and halfway a linear tween sets 4 - 0.5 * -6 = 7.
    _range = end - _property.get();
    _duration = duration.count();
    _endTime = Clock::currentTimeMS() + _duration;
    _wholeNumbers = wholeNumbers;
    Clock::addEnterFrameCallBack({this, &Mutator::step});
}

void Mutator::run(Property property, Style style, double end, Millis duration, bool wholeNumbers,
                  Callback<> onEnd) {
    auto& all = UnownedMutators::instance().all;
    all.remove_if([](const Mutator& mutator) { return !mutator.running(); });
    all.emplace_back().setup(std::move(property), style, end, duration, wholeNumbers, std::move(onEnd));
}

void Mutator::destroy() {
    Clock::removeEnterFrameCallBack({this, &Mutator::step});
    _property = {};
    _onEnd = nullptr;
}

void Mutator::step() {
    if (!running())
        return destroy();

    if (const double left = _endTime - Clock::currentTimeMS(); left > 0) {
        const double value = _end - curve(left / _duration) * _range;
        return _property.set(_wholeNumbers ? std::trunc(value) : value);
    }

    // Copied because `destroy` empties both, and it must come first so that `onEnd` can set up
    // this tween again.
    const auto set = _property.set;
    const auto onEnd = _onEnd;
    destroy();
    set(_end);
    onEnd();
}

/// The share of the range still to go, when that share of the time remains.
double Mutator::curve(double remaining) const {
    if (_style == LINEAR)
        return remaining;
    // With elasticity 0.2 this falls from 1 to -0.4; below -0.2 it is mirrored, so the share dips
    // to -0.2 and returns to 0 at the end.
    const double stretched = 1 - (1 - remaining) * (1 + 2 * elasticity);
    return stretched < -elasticity ? -2 * elasticity - stretched : stretched;
}

} // namespace mirel
