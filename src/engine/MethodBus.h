#pragma once

#include "base/Tracked.h"

#include <deque>
#include <string>

namespace mirel::engine {

/// A `Tracked` object whose methods of one text argument can be called by name.
class IMethodTarget {
public:
    virtual ~IMethodTarget() = default;

    /// Does nothing when the object has no such method.
    virtual void callMethod(std::string_view name, const std::string& argument) = 0;

    /// Names the object in log lines.
    virtual std::string describe() const;
};

/// Calls methods of hosted content that may not exist yet: calls wait, in order, until there is a target.
class MethodBus : public Tracked {
public:
    /// Delivers the waiting calls. A null target, or one that has died, takes calls without effect.
    void setTarget(IMethodTarget* target);

    /// What the method throws is logged and goes no further.
    void call(std::string method, std::string argument);

private:
    struct Call {
        std::string method;
        std::string argument;
    };

    void deliver(const Call& call) const;

    Weak<IMethodTarget> _target;
    bool _isTargetReady = false;
    std::deque<Call> _waiting;
};

} // namespace mirel::engine
