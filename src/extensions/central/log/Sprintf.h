#pragma once

#include "base/Value.h"

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mirel::extensions::central {

/// A format that cannot be expanded: a real's precision outside 0..20, or a width or precision beyond
/// `FIELD_LIMIT`, which only a format from outside asks for.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The widest field and the longest precision that a format may ask for, in 16-bit units.
inline constexpr int FIELD_LIMIT = 4096;

/// Expands a printf-style format with the conversions d i o u x X f F c s and %, the flags "#0- +", a width
/// and a precision, and no length modifiers. Arguments that are missing count as absent ("undefined",
/// 0, NaN); those left over are ignored. Lengths count 16-bit units, as the native halves' texts do.
///
/// A "%" followed by no conversion character swallows the text up to the next one, so "%D o" is an octal
/// conversion with the width text "D ". Throws `FormatError`.
std::string sprintfValues(std::string_view format, std::span<const Value> arguments);

/// Objects that are no `Value` are passed as their text forms.
template <class... Arguments>
std::string sprintf(std::string_view format, const Arguments&... arguments) {
    const Value values[] = {Value(), Value(arguments)...};
    return sprintfValues(format, std::span(values).subspan(1));
}

} // namespace mirel::extensions::central
