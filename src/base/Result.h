#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace mirel {

/// Why something could not be done, in words fit for a log line.
struct Failure {
    std::string message;
};

/// A value, or the reason why there is none. Outside input that is wrong gives one of these and never throws.
template <class T = void>
class [[nodiscard]] Result {
public:
    template <class U = T>
    requires std::is_convertible_v<U&&, T> Result(U&& value) : _value(std::forward<U>(value)) {}
    Result(Failure failure) : _error(std::move(failure.message)) {}

    explicit operator bool() const { return _value.has_value(); }
    const std::string& error() const { return _error; }
    Failure failure() const { return {_error}; }

    /// These throw the failure's message when there is no value.
    T& operator*() & { return *checked(*this); }
    const T& operator*() const& { return *checked(*this); }
    T operator*() && { return std::move(*checked(*this)); }
    T* operator->() { return checked(*this); }
    const T* operator->() const { return checked(*this); }

    T valueOr(T fallback) && { return _value ? std::move(*_value) : std::move(fallback); }

private:
    static auto* checked(auto& self) {
        if (!self._value)
            throw std::runtime_error(self._error);
        return &*self._value;
    }

    std::optional<T> _value;
    std::string _error;
};

/// Success (`return {};`), or the reason for a failure.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : _error(std::move(failure.message)), _failed(true) {}

    explicit operator bool() const { return !_failed; }
    const std::string& error() const { return _error; }
    Failure failure() const { return {_error}; }

private:
    std::string _error;
    bool _failed = false;
};

} // namespace mirel
