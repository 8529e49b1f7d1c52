#pragma once

#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace mirel {

/// What every hook has, whatever it calls: a name, and whether the program may run without it.
class AnyHook {
public:
    /// Marks a hook that the program cannot run without: it has no default, and `checkRequired` names it.
    static constexpr struct Required {
    } REQUIRED{};

    AnyHook(const AnyHook&) = delete;
    AnyHook& operator=(const AnyHook&) = delete;

    std::string_view name() const { return _name; }
    bool lent() const { return _lent; }
    bool required() const { return _required; }

    /// Throws, naming each one, when a required hook has not been lent. A program calls it once it has lent
    /// its hooks, before it calls any.
    static void checkRequired();

protected:
    AnyHook(std::string_view name, bool required);
    ~AnyHook();

    void setLent(bool lent) { _lent = lent; }
    [[noreturn]] void throwNotLent() const;

private:
    std::string_view _name;
    bool _required;
    bool _lent = false;
};

template <class Signature>
class Hook;

/// A call that a folder at the bottom makes into the folders above it, which it may not include. The folder
/// above lends what it calls at start-up. Until then, or in a program that lends nothing, a call does nothing
/// and answers the hook's default: a value made of nothing unless the declaration gives another. A required
/// hook has no default: calling it unlent throws, naming it.
template <class Return, class... Args>
class Hook<Return(Args...)> : public AnyHook {
    static constexpr bool ANSWERS_A_VALUE = !std::is_void_v<Return> && !std::is_reference_v<Return>;
    using Default = std::conditional_t<ANSWERS_A_VALUE, std::remove_cv_t<Return>, std::monostate>;

public:
    using Function = std::function<Return(Args...)>;

    explicit Hook(std::string_view name, Default fallback = {})
    requires(!std::is_reference_v<Return>)
        : AnyHook(name, false), _default(std::move(fallback)) {}
    Hook(std::string_view name, Required) : AnyHook(name, true) {}

    /// Replaces what the hook calls; an empty function takes it back.
    void lend(Function function) {
        _function = std::move(function);
        setLent(static_cast<bool>(_function));
    }

    Return operator()(Args... args) const {
        if (_function)
            return _function(std::forward<Args>(args)...);
        if (required())
            throwNotLent();
        if constexpr (ANSWERS_A_VALUE)
            return _default;
        else if constexpr (std::is_reference_v<Return>)
            throwNotLent();
    }

private:
    Function _function;
    [[no_unique_address]] Default _default;
};

} // namespace mirel
