#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

/// Every conversion between numbers and text, and every narrowing of a real number. None of them is undefined
/// for any input, unlike a plain cast.
namespace mirel {

/// Milliseconds since 1970. A real number, because it travels in JSON and may be NaN for "not known".
using EpochMs = double;

inline constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
inline constexpr double INFINITE = std::numeric_limits<double>::infinity();

/// Reads the whole text, blanks around it aside: "" is 0, "0x1F" is 31, "3 apples" is NaN.
double toNumber(std::string_view text);

/// Reads a leading decimal number: "3.5 apples" is 3.5, "" is NaN.
double parseFloat(std::string_view text);

/// Reads a leading whole number: "3.5" is 3, "" is NaN. Radix 0 means 16 after "0x" and 10 otherwise.
double parseInt(std::string_view text, int radix = 0);

/// Truncates toward zero and wraps at 32 bits. NaN and the infinities give 0.
std::int32_t toInt(double number);
std::uint32_t toUint(double number);

/// The same for the whole of a text: "12.7" is 12, "12 apples" is 0.
std::int32_t toInt(std::string_view text);
std::uint32_t toUint(std::string_view text);

/// Truncates toward zero and stops at the ends of the range. NaN gives 0.
std::int64_t toInt64(double number);

/// Halves go up: 2.5 is 3, and -2.5 is -2.
double roundHalfUp(double number);

/// Whether a number counts as set: neither 0 nor NaN.
bool truthy(double number);

/// The shortest text that reads back as the same number: "3", "0.1", "1700000000000", "1e+21", "NaN".
std::string toText(double number);

/// A text with exactly that many decimals.
std::string toFixed(double number, int decimals);

/// The same, rounded from the number's exact binary value, a tie going to the larger magnitude, as a
/// printf-style "%.Nf" of the extension libraries does. Answers "NaN" and "Infinity" for those.
std::string toFixedExact(double number, int decimals);

} // namespace mirel
