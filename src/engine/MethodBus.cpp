/*
 * Holds calls back until a first target is set, then delivers them in order and passes later ones
 * straight on.
 */
#include "engine/MethodBus.h"

#include "foundation/Log.h"

#include <fmt/format.h>
#include <typeinfo>

namespace mirel::engine {

std::string IMethodTarget::describe() const {
    return fmt::format("[object {}]", typeid(*this).name());
}

void MethodBus::setTarget(IMethodTarget* target) {
    _target = target;

    // A delivered call may make further calls, which must queue behind the others, or destroy this bus.
    const Weak<MethodBus> self = this;
    while (self && !_waiting.empty()) {
        // Moved out before delivery, because the call may add to the queue or destroy the bus that
        // owns it.
        const Call next = std::move(_waiting.front());
        _waiting.pop_front();
        deliver(next);
    }
    if (self)
        _isTargetReady = true;
}

void MethodBus::call(std::string method, std::string argument) {
    Call call{std::move(method), std::move(argument)};
    if (_isTargetReady)
        deliver(call);
    else
        _waiting.push_back(std::move(call));
}

void MethodBus::deliver(const Call& call) const {
    // A local weak reference outlives the bus if the call destroys it, and reads as null in the
    // log line if the target itself has died.
    const auto target = _target;
    if (!target)
        return;
    try {
        target->callMethod(call.method, call.argument);
    } catch (const std::exception& failure) {
        Log::error(fmt::format("exception with method: {} on {}: {}", call.method,
                               target ? target->describe() : "null", failure.what()));
    }
}

} // namespace mirel::engine
