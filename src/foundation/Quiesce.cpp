/*
 * Runs an action after a quiet spell: each `reset` reschedules the one pending clock entry, and
 * `_id` is 0 while none is pending.
 */
#include "foundation/Quiesce.h"

#include "foundation/Log.h"

namespace mirel {
namespace {

Millis notNegative(Millis wait) {
    if (wait >= 0ms)
        return wait;
    Log::warn("Quiesce was instantiated with a negitive wait time");
    return 0ms;
}

} // namespace

Quiesce::Quiesce(Callback<> action, Millis wait) : _action(std::move(action)), _wait(notNegative(wait)) {
    if (!_action)
        Log::error("quiesce Function is null", true);
}

Quiesce::~Quiesce() {
    stop();
}

void Quiesce::reset() {
    _id = Clock::reschedule(_id, {this, &Quiesce::fire}, _wait);
}

void Quiesce::resetWithTime(Millis wait) {
    _wait = notNegative(wait);
    reset();
}

void Quiesce::stop() {
    Clock::cancel(std::exchange(_id, 0));
}

void Quiesce::destroy() {
    stop();
    _action = nullptr;
}

void Quiesce::fire() {
    // Cleared before the action, which may call `reset`; clearing afterwards would lose the new
    // entry's id.
    _id = 0;
    _action();
}

} // namespace mirel
