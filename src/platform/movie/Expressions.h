#pragma once

#include "base/Value.h"

#include <stdexcept>

/// The `{...}` placeholders of a movie: arithmetic over named values, worked out once while it is read.
namespace mirel::display {

/// What is wrong with a movie. It never leaves the reading code.
class MovieError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

/// Named values, and those of the scopes around.
class Scope {
public:
    /// The outermost scope.
    Scope() : _allowance(&_ownAllowance) {}
    explicit Scope(const Scope* outer) : _outer(outer), _allowance(outer->_allowance) {}
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    bool hasOwn(std::string_view name) const { return _values.contains(name); }
    void set(std::string_view name, Value value) { _values.set(name, std::move(value)); }
    /// Throws for an unknown name.
    const Value& get(std::string_view name) const;

    /// Fills in the placeholders of every text and key.
    Value expand(const Value& source) const;

    /// Counts work, in about bytes, against one allowance for the whole movie. A few lines of placeholders or
    /// repeats could otherwise ask for any amount of time and memory.
    void charge(std::size_t amount) const;

private:
    Value expandText(std::string_view text) const;

    Value::Map _values;
    const Scope* _outer = nullptr;
    std::size_t _ownAllowance = std::size_t{48} << 20;
    std::size_t* _allowance;
};

/// 0xAARRGGBB from "#rgb", "#rrggbb" or "#rrggbbaa". Throws for anything else.
std::uint32_t readColor(const Value& value);

/// Takes finite numbers only, and throws for anything else.
double readNumber(const Value& value);

} // namespace mirel::display
