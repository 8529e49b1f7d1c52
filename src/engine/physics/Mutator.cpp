/*
 * Runs timed changes of single properties, stepped together once per `update`. A shared list
 * refers weakly to each tween that was set up, and a second list owns those started by `run`,
 * which have no other holder. A tween runs as long as its property has a setter, so `destroy` only
 * empties it, and the next `update` takes it off the lists.
 */
#include "engine/physics/Mutator.h"

#include "engine/GameTime.h"

#include <cmath>
#include <stdexcept>

namespace mirel::engine {
namespace {

struct LiveTweens : Singleton<LiveTweens> {
    std::vector<Weak<Mutator>> all;
    std::vector<std::unique_ptr<Mutator>> unheld;
};

} // namespace

Mutator::Translation Mutator::translationOf(std::string_view style) {
    if (style == LINEAR)
        return [](double p, double) { return p; };
    if (style == QUAD_EASE_IN)
        return [](double p, double) { return p * p; };
    if (style == QUAD_EASE_OUT)
        return [](double p, double) { return p * (2 - p); };
    // Rises in a straight line to 1 + e, then falls back to 1. With e = 0.2 it gives 0 at p = 0,
    // the peak of 1.2 at p = 1.2 / 1.4, about 0.86, and 1 at p = 1.
    if (style == ELASTIC)
        return [](double p, double e) { return 1 + e - std::abs(p * (1 + 2 * e) - (1 + e)); };
    throw std::invalid_argument("Unknown tween style " + std::string(style));
}

void Mutator::setup(Property property, std::string_view style, double end, Millis duration, bool wholeNumbers,
                    Callback<> onEnd) {
    // Comes first because it may throw: a tween that is already running then goes on unchanged.
    _translation = translationOf(style);
    _property = std::move(property);
    _callback = std::move(onEnd);
    _startValue = _property.get();
    _endValue = end;
    _deltaMs = duration.count();
    _endTimeMs = GameTime::currentTimeMS() + _deltaMs;
    _intFlag = wholeNumbers;

    // A tween that is set up again may still be listed, and a second entry would step it twice per
    // update.
    if (auto& live = LiveTweens::instance().all;
        std::ranges::find(live, this, &Weak<Mutator>::get) == live.end())
        live.emplace_back(this);
}

void Mutator::run(Property property, std::string_view style, double end, Millis duration, bool wholeNumbers,
                  Callback<> onEnd) {
    auto& tween = LiveTweens::instance().unheld.emplace_back(std::make_unique<Mutator>());
    tween->setup(std::move(property), style, end, duration, wholeNumbers, std::move(onEnd));
}

void Mutator::destroy() {
    _property = {};
    _callback = nullptr;
}

void Mutator::clear(const Tracked* target) {
    for (const auto& tween : LiveTweens::instance().all)
        if (tween && tween->_property.set.isOwnedBy(target))
            tween->destroy();
}

void Mutator::update(double timeMs) {
    auto& live = LiveTweens::instance();
    // Owned tweens go first, so that their weak entries are already null when the next line clears
    // the shared list.
    std::erase_if(live.unheld, [](const auto& tween) { return !tween->running(); });
    std::erase_if(live.all, [](const auto& tween) { return !tween || !tween->running(); });

    // Walks a copy, since a setter or `onEnd` may start tweens and so grow the list. Those get
    // their first step in the next update. The test is repeated because an earlier step may have
    // stopped or freed a later tween.
    for (const auto& tween : std::vector(live.all))
        if (tween && tween->running())
            tween->step(timeMs);
}

void Mutator::step(double timeMs) {
    if (const double remaining = _endTimeMs - timeMs; remaining > 0) {
        // With 250 of 1000 ms remaining the elapsed fraction is 0.75. A linear tween from 10 to 20
        // is then at 17.5, or 17 with whole numbers.
        const double covered = _translation((_deltaMs - remaining) / _deltaMs, elasticity);
        const double value = _startValue + (_endValue - _startValue) * covered;
        return _property.set(_intFlag ? std::trunc(value) : value);
    }

    // The callbacks are copied and the tween is emptied before either runs. `onEnd` may set this
    // tween up again, and a later `destroy` would wipe that new run; it may also free the tween,
    // so no member is touched from here on.
    const auto set = _property.set;
    const auto onEnd = _callback;
    destroy();
    set(_endValue);
    onEnd();
}

} // namespace mirel::engine
