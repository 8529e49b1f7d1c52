#pragma once

#include "base/Tracked.h"

#include <array>
#include <concepts>
#include <cstring>
#include <optional>

namespace mirel {

/// Who a callback calls: its owner and, when it is a method, which one.
class CallbackTarget {
public:
    CallbackTarget() = default;

    template <class Function>
    CallbackTarget(const Tracked& owner, const Function& function) : _owner(owner.lifetime()) {
        if constexpr (std::is_member_function_pointer_v<Function>) {
            static_assert(sizeof function == sizeof(Method));
            std::memcpy(_method.emplace().data(), &function, sizeof function);
        }
    }

    bool alive() const { return !_owner || _owner->alive(); }
    bool isOwnedBy(const Tracked* owner) const { return owner && _owner == owner->lifetime(); }
    bool isSameMethod(const CallbackTarget& other) const {
        return _method && _method == other._method && _owner == other._owner;
    }

private:
    using Method = std::array<char, sizeof(void (Lifetime::*)())>;

    std::optional<Lifetime> _owner;
    std::optional<Method> _method;
};

namespace detail {

/// Calls `function` with all the arguments, else with the first alone, else with none.
template <class Function, class First, class... Rest>
decltype(auto) callWithWhatFits(Function& function, First&& first, Rest&&... rest) {
    if constexpr (std::is_invocable_v<Function&, First, Rest...>)
        return function(std::forward<First>(first), std::forward<Rest>(rest)...);
    else if constexpr (std::is_invocable_v<Function&, First>)
        return function(std::forward<First>(first));
    else
        return function();
}

template <class Function>
decltype(auto) callWithWhatFits(Function& function) {
    return function();
}

template <class Owner, class Method>
struct BoundMethod {
    Owner* owner;
    Method method;

    template <class... Args>
    auto operator()(Args&&... args) const -> decltype((owner->*method)(std::forward<Args>(args)...)) {
        return (owner->*method)(std::forward<Args>(args)...);
    }
};

} // namespace detail

template <class Signature = void()>
class Callback;

/// A function bound to the object that it works on: `{this, &Shop::onReply}` or `{this, [this, uid] { ...
/// }}`.
///
/// Once the owner has died, and when the callback is empty, calling does nothing and answers a default value.
/// The function may take all of the arguments, the first alone, or none. It may safely replace or destroy the
/// callback that is running it.
template <class Return, class... Args>
class Callback<Return(Args...)> {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    template <std::derived_from<Tracked> Owner, class Function>
    Callback(Owner* owner, Function function)
        : Callback(CallbackTarget(*owner, function), bind(owner, function)) {}

    /// For a function that captures nothing that can die before it runs.
    template <class Function>
    static Callback unowned(Function function) {
        return Callback(CallbackTarget(), std::move(function));
    }

    /// A function that answers to the owner and method of `target`; for adapting one kind of callback to
    /// another.
    template <class Function>
    Callback(CallbackTarget target, Function function)
        : _body(new Holder<Function>(std::move(target), std::move(function))) {}

    explicit operator bool() const { return _body && _body->target.alive(); }

    Return operator()(Args... args) const {
        if (!*this)
            return Return();
        const auto running = _body;
        return running->call(std::forward<Args>(args)...);
    }

    /// Copies of one callback are equal, and so are callbacks to the same method of the same object.
    bool operator==(const Callback& other) const {
        return _body == other._body ||
               (_body && other._body && _body->target.isSameMethod(other._body->target));
    }

    bool isOwnedBy(const Tracked* owner) const { return _body && _body->target.isOwnedBy(owner); }

private:
    struct Body {
        explicit Body(CallbackTarget target) : target(std::move(target)) {}
        virtual ~Body() = default;
        virtual Return call(Args... args) = 0;

        CallbackTarget target;
    };

    template <class Function>
    struct Holder final : Body {
        Holder(CallbackTarget target, Function function)
            : Body(std::move(target)), function(std::move(function)) {}
        Return call(Args... args) override {
            return static_cast<Return>(detail::callWithWhatFits(function, std::forward<Args>(args)...));
        }

        Function function;
    };

    template <class Owner, class Function>
    static auto bind([[maybe_unused]] Owner* owner, Function& function) {
        if constexpr (std::is_member_function_pointer_v<Function>)
            return detail::BoundMethod<Owner, Function>{owner, function};
        else
            return std::move(function);
    }

    // The count is made for `Body` alone, which keeps each lambda from instantiating a control block of its
    // own.
    struct BodyPointer : std::shared_ptr<Body> {
        BodyPointer() = default;
        explicit BodyPointer(Body* body) : std::shared_ptr<Body>(body) {}
    };

    BodyPointer _body;
};

} // namespace mirel
