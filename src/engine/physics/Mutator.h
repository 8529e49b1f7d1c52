#pragma once

#include "foundation/Mutator.h"

namespace mirel::engine {

/// Moves a property to an end value on the engine's clock, also while a place loads or the world is paused.
/// It stops when it or the property's object is destroyed, and does not stop other tweens of the same
/// property.
class Mutator : public Tracked {
public:
    static constexpr std::string_view LINEAR = "_linearTranslation";
    /// Overshoots by `elasticity` of the range, then settles back.
    static constexpr std::string_view ELASTIC = "_elasticTranslation";
    static constexpr std::string_view QUAD_EASE_OUT = "_quadEaseOutTranslation";
    static constexpr std::string_view QUAD_EASE_IN = "_quadEaseInTranslation";

    Mutator() = default;
    Mutator(const Mutator&) = delete;

    /// Starts from the property's present value; a running tween is replaced. `onEnd` runs after the end
    /// value is set, and may start this tween again or destroy it. Throws for an unknown style.
    void setup(Property property, std::string_view style, double end, Millis duration,
               bool wholeNumbers = false, Callback<> onEnd = {});

    /// The same, for a tween that nobody needs to hold.
    static void run(Property property, std::string_view style, double end, Millis duration,
                    bool wholeNumbers = false, Callback<> onEnd = {});

    /// Stops where it is, without `onEnd`.
    void destroy();

    /// Stops every tween of that object's properties.
    static void clear(const Tracked* target);

    /// Steps every tween; the engine's frame handler calls it.
    static void update(double timeMs);

    bool running() const { return static_cast<bool>(_property.set); }

    double elasticity = 0.2;

private:
    /// From the elapsed fraction of the time to the covered fraction of the range.
    using Translation = double (*)(double elapsed, double elasticity);

    static Translation translationOf(std::string_view style);
    void step(double timeMs);

    Property _property;
    Callback<> _callback;
    Translation _translation = nullptr;
    double _startValue = 0;
    double _endValue = 0;
    double _deltaMs = 0;
    double _endTimeMs = 0;
    bool _intFlag = false;
};

} // namespace mirel::engine
