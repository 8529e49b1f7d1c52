#pragma once

#include "base/Value.h"

namespace mirel::engine {

class IDataProvider;

/// The lenient conversions behind the data providers.
namespace DataUtil {

/// Texts are true when they are "true" or "1", numbers when they are not 0.
bool coerceToBoolean(const Value& value);

/// "0x" and "#" begin hexadecimal texts. Other texts first lose their separators and the letters after "f",
/// so "1,000 g" is 1000. NaN when no number is left.
double coerceToNumber(const Value& value);

/// "null" for anything but a text, a boolean or a number.
std::string coerceToString(const Value& value);
std::string coerceToString(const IDataProvider& provider);

bool stringToBoolean(std::string_view text);
std::string BooleanToString(bool flag);

/// These throw unless the type is the value's own, or text, boolean or number.
Value coerce(const Value& value, Value::Type type);
Value coerceString(std::string_view text, Value::Type type);

/// Equal, or texts, numbers or booleans of different types that read the same.
bool compare(const Value& a, const Value& b);

/// Keeps only the first "." and only a leading "-".
std::string correctNumericString(std::string_view text);

std::size_t countDictionaryEntries(const Value& dictionary);

/// Reads "key:value,key:value". Throws for a text of three characters or fewer.
Value objectFromString(std::string_view text);

/// The characters of `text` that occur in `allowed`.
std::string restrict(std::string_view text, std::string_view allowed);

} // namespace DataUtil
} // namespace mirel::engine
