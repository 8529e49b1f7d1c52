/*
 * Converts between numbers and text and narrows doubles to integers. The parsers trim the text,
 * then peel a sign, perhaps a hex prefix, and digits off the front of one view; what is left of it
 * tells toNumber whether the whole text was read. The integer conversions test the range before
 * they cast, because casting a double that does not fit is undefined.
 */
#include "base/Numbers.h"

#include "base/Text.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace mirel {
namespace {

constexpr double TWO_TO_32 = 4294967296.0;
constexpr double TWO_TO_63 = 9223372036854775808.0;

/// Each `take` function consumes what it reads from the front of `text`.
double takeSign(std::string_view& text) {
    if (!text.starts_with('-') && !text.starts_with('+'))
        return 1;
    const double sign = text.front() == '-' ? -1 : 1;
    text.remove_prefix(1);
    return sign;
}

bool takeHexPrefix(std::string_view& text) {
    if (!text.starts_with("0x") && !text.starts_with("0X"))
        return false;
    text.remove_prefix(2);
    return true;
}

// 36 means "not a digit", being too large for any radix up to 36. Setting bit 0x20 folds upper
// case into lower, so 'F' and 'f' both give 15.
int digitValue(char character) {
    if (character >= '0' && character <= '9')
        return character - '0';
    const char lower = static_cast<char>(character | 0x20);
    return lower >= 'a' && lower <= 'z' ? lower - 'a' + 10 : 36;
}

// Summed in a double, so a long text loses precision instead of wrapping. "1Fz" in radix 16 gives
// 1, then 1 * 16 + 15 = 31, and leaves "z".
double takeDigits(std::string_view& text, int radix) {
    if (text.empty() || digitValue(text.front()) >= radix)
        return NOT_A_NUMBER;
    double number = 0;
    for (; !text.empty() && digitValue(text.front()) < radix; text.remove_prefix(1))
        number = number * radix + digitValue(text.front());
    return number;
}

double takeDecimal(std::string_view& text) {
    if (constexpr std::string_view word = "Infinity"; text.starts_with(word)) {
        text.remove_prefix(word.size());
        return INFINITE;
    }
    // from_chars would also take "inf", "nan" and a second sign.
    if (text.empty() || (digitValue(text.front()) > 9 && text.front() != '.'))
        return NOT_A_NUMBER;

    // Stays NaN when nothing can be read, as for "." alone.
    double number = NOT_A_NUMBER;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    const std::string_view taken(text.data(), end);
    text.remove_prefix(taken.size());
    if (error == std::errc::result_out_of_range)
        return contains(taken, "-") ? 0 : INFINITE;
    return number;
}

} // namespace

double toNumber(std::string_view text) {
    text = trimmed(text);
    if (text.empty())
        return 0;
    const double sign = takeSign(text);
    const double number = takeHexPrefix(text) ? takeDigits(text, 16) : takeDecimal(text);
    // Any rest spoils the number: "12px" leaves "px" and gives NaN.
    return text.empty() ? sign * number : NOT_A_NUMBER;
}

double parseFloat(std::string_view text) {
    text = trimmed(text);
    const double sign = takeSign(text);
    return sign * takeDecimal(text);
}

double parseInt(std::string_view text, int radix) {
    text = trimmed(text);
    const double sign = takeSign(text);
    if ((radix == 0 || radix == 16) && takeHexPrefix(text))
        radix = 16;
    return sign * takeDigits(text, radix == 0 ? 10 : radix);
}

// Below 2^63 in size, the low 32 bits of a signed 64-bit cast are kept: -1 becomes 4294967295.
// Larger numbers are first reduced by fmod to less than 2^32 in size, so the call repeats just
// once.
std::uint32_t toUint(double number) {
    if (std::abs(number) < TWO_TO_63)
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(number));
    return std::isfinite(number) ? toUint(std::fmod(number, TWO_TO_32)) : 0;
}

std::int32_t toInt(double number) {
    return static_cast<std::int32_t>(toUint(number));
}

std::int32_t toInt(std::string_view text) {
    return toInt(toNumber(text));
}

std::uint32_t toUint(std::string_view text) {
    return toUint(toNumber(text));
}

// 2^63 itself does not fit, hence the >=. NaN fails both comparisons and is caught in the last
// line.
std::int64_t toInt64(double number) {
    if (number >= TWO_TO_63)
        return std::numeric_limits<std::int64_t>::max();
    if (number <= -TWO_TO_63)
        return std::numeric_limits<std::int64_t>::min();
    return std::isnan(number) ? 0 : static_cast<std::int64_t>(number);
}

// Comparing the fraction avoids adding 0.5 first, which would lift 0.49999999999999994 to 1. For
// -2.5 the floor is -3 and the fraction 0.5, giving -2.
double roundHalfUp(double number) {
    const double below = std::floor(number);
    return number - below >= 0.5 ? below + 1 : below;
}

bool truthy(double number) {
    return number != 0 && !std::isnan(number);
}

std::string toText(double number) {
    if (std::isnan(number))
        return "NaN";
    if (std::isinf(number))
        return number < 0 ? "-Infinity" : "Infinity";
    // Negative zero ends here too and prints without a sign.
    if (number == 0)
        return "0";

    const bool plain = std::abs(number) >= 1e-6 && std::abs(number) < 1e21;
    char buffer[48];
    const auto format = plain ? std::chars_format::fixed : std::chars_format::scientific;
    const std::string text(buffer, std::to_chars(buffer, std::end(buffer), number, format).ptr);
    // to_chars writes at least two exponent digits, so "1e-07" is shortened to "1e-7".
    return plain ? text : replaceFirst(text, "e-0", "e-");
}

std::string toFixed(double number, int decimals) {
    if (!std::isfinite(number))
        return toText(number);
    const double scale = std::pow(10.0, decimals);
    // Rounding the magnitude sends halves away from zero: -2.5 with no decimals gives "-3", where
    // roundHalfUp alone would give -2.
    const double rounded = roundHalfUp(std::abs(number) * scale) / scale;
    return fmt::format("{}{:.{}f}", number < 0 ? "-" : "", rounded, decimals);
}

std::string toFixedExact(double number, int decimals) {
    if (!std::isfinite(number))
        return toText(number);
    // A double's exact decimal expansion ends within 1074 places, so this prints every digit it has.
    constexpr int ALL_PLACES = 1100;
    std::string digits = fmt::format("{:.{}f}", std::abs(number), ALL_PLACES);
    const std::size_t point = digits.find('.');
    // Here decimals must lie between 0 and 1099 to index a printed digit. The first dropped digit
    // alone decides, because the digits are exact.
    const bool roundsUp = digits[point + 1 + decimals] >= '5';
    digits.resize(decimals > 0 ? point + 1 + decimals : point);
    if (roundsUp) {
        // Carries leftwards over nines: 9.96 to one decimal is cut to "9.9", turns into "0.0" and
        // gets a leading 1, giving "10.0".
        auto position = digits.rbegin();
        for (; position != digits.rend(); ++position) {
            if (*position == '.')
                continue;
            if (*position != '9') {
                ++*position;
                break;
            }
            *position = '0';
        }
        if (position == digits.rend())
            digits.insert(digits.begin(), '1');
    }
    return (number < 0 ? "-" : "") + digits;
}

} // namespace mirel
