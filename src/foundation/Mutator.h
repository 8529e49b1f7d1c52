#pragma once

#include "base/Callback.h"
#include "platform/Time.h"

namespace mirel {

/// A number of some object that can be read and written for as long as the object lives:
/// `{clip, &DisplayObject::x, &DisplayObject::setX}`, or `{this, &Dial::_angle}` for a field.
struct Property {
    Property() = default;

    template <class Target, class Getter, class Setter>
    Property(Target* target, Getter getter, Setter setter) : get(target, getter), set(target, setter) {}

    template <class Target, class Class>
    Property(Target* target, double Class::*field)
        : Property(
              target, [=] { return target->*field; }, [=](double value) { target->*field = value; }) {}

    Callback<double()> get;
    Callback<void(double)> set;
};

/// Moves a property to an end value, a step each frame. It stops when it or the property's object is
/// destroyed.
class Mutator : public Tracked {
public:
    enum Style {
        LINEAR,
        /// Overshoots by `elasticity` of the range, then settles back.
        ELASTIC,
    };

    Mutator() = default;
    Mutator(const Mutator&) = delete;

    /// Starts from the property's present value; a running tween is replaced. `onEnd` runs after the end
    /// value is set, and may start this tween again or destroy it.
    void setup(Property property, Style style, double end, Millis duration, bool wholeNumbers = false,
               Callback<> onEnd = {});

    /// The same, for a tween that nobody needs to stop.
    static void run(Property property, Style style, double end, Millis duration, bool wholeNumbers = false,
                    Callback<> onEnd = {});

    /// Stops where it is, without `onEnd`.
    void destroy();

    bool running() const { return static_cast<bool>(_property.set); }

    double elasticity = 0.2;

private:
    void step();
    double curve(double remaining) const;

    Property _property;
    Callback<> _onEnd;
    Style _style = LINEAR;
    double _end = 0;
    double _range = 0;
    double _endTime = 0;
    double _duration = 0;
    bool _wholeNumbers = false;
};

} // namespace mirel
