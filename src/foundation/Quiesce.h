#pragma once

#include "foundation/Clock.h"

namespace mirel {

/// A one-shot timer that can be pushed back: it runs its action once a whole wait has passed since the last
/// `reset`. Nothing runs before the first `reset`, and it stops when it is destroyed.
class Quiesce : public Tracked {
public:
    Quiesce(Callback<> action, Millis wait);

    template <class Owner, class Function>
    Quiesce(Owner* owner, Function function, Millis wait) : Quiesce({owner, std::move(function)}, wait) {}

    Quiesce(const Quiesce&) = delete;
    ~Quiesce() override;

    void reset();
    void resetWithTime(Millis wait);
    void stop();

    /// Stops for good: a later `reset` runs nothing.
    void destroy();

    bool running() const { return _id != 0; }

private:
    void fire();

    Callback<> _action;
    Millis _wait;
    Clock::Id _id = 0;
};

} // namespace mirel
