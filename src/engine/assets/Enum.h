#pragma once

#include <string_view>

namespace mirel::engine {

/// Base of the enumerations whose values are texts. Values are compared by identity, so they cannot be
/// copied.
class Enum {
public:
    Enum(const Enum&) = delete;
    Enum& operator=(const Enum&) = delete;

    constexpr std::string_view toString() const { return _value; }
    constexpr bool operator==(const Enum& other) const { return this == &other; }

protected:
    constexpr explicit Enum(std::string_view value) : _value(value) {}

private:
    std::string_view _value;
};

} // namespace mirel::engine
