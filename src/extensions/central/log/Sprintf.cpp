/*
 * Expands printf-style formats over dynamically typed values, coercing each argument to what the
 * conversion needs. `sprintfValues` walks the format, copies plain characters and hands each "%"
 * to `readDirective`, which fills a `Directive`; `convert` then picks the conversion by its
 * character. The conversions coerce the argument through `toReal`, `toInteger`, `toUnsigned` or
 * `textOf`, build digits or text, and finish in `padded`. Arguments are taken strictly in order,
 * and no state outlives a call.
 */
#include "extensions/central/log/Sprintf.h"

#include "base/Numbers.h"
#include "base/Text.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <optional>

namespace mirel::extensions::central {

namespace {

constexpr std::string_view CONVERSIONS = "diouxXfFcs%";
// The order is tied to the `flags` table in `readDirective`, which is indexed by a flag's position
// here.
constexpr std::string_view FLAGS = "#0- +";
constexpr int LONGEST_REAL_PRECISION = 20;

/// An argument, or its absence once the arguments have run out.
using Argument = const Value*;

std::size_t unitLength(std::string_view text) {
    std::size_t units = 0;
    for (const char32_t point : toCodePoints(text))
        units += point > 0xFFFF ? 2 : 1;
    return units;
}

/// The first `count` units, never splitting a character.
std::string firstUnits(std::string_view text, int count) {
    std::u32string kept;
    int units = 0;
    // With a count of 3, "ab" followed by a character above 0xFFFF reaches 2 and then 4 units, so
    // the result is "ab", one unit short.
    for (const char32_t point : toCodePoints(text)) {
        units += point > 0xFFFF ? 2 : 1;
        if (units > count)
            break;
        kept += point;
    }
    return fromCodePoints(kept);
}

double numberOfText(const std::string& text) {
    return toNumber(text);
}

// A missing argument gives NaN but a null value gives 0, so "%f" prints "NaN" for the one and
// "0.000000" for the other. Lists and maps give NaN too.
double toReal(Argument argument) {
    if (!argument)
        return NOT_A_NUMBER;
    switch (argument->type()) {
    case Value::Type::Null:
        return 0;
    case Value::Type::Bool:
        return argument->truthy() ? 1 : 0;
    case Value::Type::Number:
        return argument->toNumber();
    case Value::Type::Text:
        return numberOfText(argument->text());
    default:
        return NOT_A_NUMBER;
    }
}

/// NaN and the infinities count as 0, and the rest wraps into 32 bits.
std::int64_t wrapped(Argument argument) {
    const double number = toReal(argument);
    return std::isfinite(number) ? static_cast<std::int64_t>(toUint(number)) : 0;
}

// The same 32 bits as `toUnsigned`, read as signed: 4294967295 gives -1 here and stays 4294967295
// there.
std::int32_t toInteger(Argument argument) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(wrapped(argument)));
}

std::uint32_t toUnsigned(Argument argument) {
    return static_cast<std::uint32_t>(wrapped(argument));
}

std::string textOf(Argument argument) {
    if (!argument)
        return "undefined";
    switch (argument->type()) {
    case Value::Type::Null:
        return "null";
    case Value::Type::Bool:
        return argument->truthy() ? "true" : "false";
    case Value::Type::List: {
        Strings items;
        // Null items become empty, while a null on its own reads "null": a list of 1, null and 2
        // gives "1,,2". Nested lists take the same path and come out flattened.
        for (const Value& item : argument->items())
            items.push_back(item.isNull() ? std::string() : textOf(&item));
        return join(items, ",");
    }
    case Value::Type::Map:
        return "[object Object]";
    default:
        return argument->toText();
    }
}

// One parsed directive. An unset precision differs from 0: without one, "%f" prints 6 decimals and
// "%s" the whole text, while 0 gives no decimals and no text.
struct Directive {
    bool alternate = false;
    bool zeroFill = false;
    bool leftJustify = false;
    bool sign = false;
    std::optional<int> width;
    std::optional<int> precision;
    char conversion = 0;
};

/// A width or precision text read as a number and cut toward zero; 0 when it is no number.
int fieldValue(std::string_view text) {
    const double number = toNumber(text);
    if (!std::isfinite(number))
        return 0;
    const int value = toInt(number);
    // Only the upper bound is checked, so negative values pass: a width of -5 pads nothing, a text
    // precision of -1 empties the text, and a real's precision of -1 throws in `realConversion`.
    if (value > FIELD_LIMIT)
        throw FormatError(fmt::format("A field of {} is wider than a format may ask for", value));
    return value;
}

/// Reads what follows a "%" up to its conversion character, and answers where it ended; npos when the
/// format ends first.
std::size_t readDirective(std::string_view format, std::size_t position, Directive& directive) {
    // The slots follow the order of `FLAGS`. The blank flag is accepted but has no field, so its
    // slot is null.
    bool* const flags[] = {&directive.alternate, &directive.zeroFill, &directive.leftJustify,
                           nullptr, &directive.sign};
    bool blank = false;
    for (; position < format.size(); ++position) {
        const auto flag = FLAGS.find(format[position]);
        if (flag == std::string_view::npos)
            break;
        bool& set = flags[flag] ? *flags[flag] : blank;
        // A repeated flag ends the flags and starts the width: in "%005d" the second 0 belongs to
        // the width text "05".
        if (set)
            break;
        set = true;
    }

    // Whatever stands before the conversion character is field text. "%ld" is thus a "d" with the
    // width text "l", which is no number and gives width 0.
    const std::size_t end = format.find_first_of(CONVERSIONS, position);
    if (end == std::string_view::npos)
        return end;
    const std::string_view fields = format.substr(position, end - position);
    const std::size_t point = fields.find('.');
    const std::string_view widthText = fields.substr(0, point);
    if (!widthText.empty())
        directive.width = fieldValue(widthText);
    // A point with nothing after it leaves the precision unset, so "%.f" prints 6 decimals, not
    // none.
    if (point != std::string_view::npos && point + 1 < fields.size())
        directive.precision = fieldValue(fields.substr(point + 1));
    directive.conversion = format[end];
    return end;
}

std::string fill(std::size_t count, char character) {
    return std::string(count, character);
}

/// Blanks up to the width, on the right with "-" and else on the left.
std::string padded(std::string text, const Directive& directive) {
    const std::size_t length = unitLength(text);
    // Returning for a width no larger than the text also keeps the unsigned subtraction below from
    // wrapping.
    if (!directive.width || *directive.width <= static_cast<int>(length))
        return text;
    const std::string blanks = fill(*directive.width - length, ' ');
    return directive.leftJustify ? text + blanks : blanks + text;
}

/// Zeros before the digits up to the precision.
std::string withPrecision(std::string digits, const Directive& directive) {
    if (directive.precision && *directive.precision > static_cast<int>(digits.size()))
        digits.insert(0, fill(*directive.precision - digits.size(), '0'));
    return digits;
}

/// The width of the integer and real conversions: zeros go between the sign and the digits.
std::string signedField(const std::string& sign, std::string digits, const Directive& directive) {
    const int length = static_cast<int>(sign.size() + digits.size());
    // Zeros apply only without "-" and without a precision; otherwise `padded` fills with blanks.
    // For 42, "%+06d" starts from length 3, inserts 3 zeros and gives "+00042", while "%+06.3d"
    // gives two blanks and "+042".
    if (directive.width && *directive.width > length && !directive.leftJustify &&
        directive.zeroFill && !directive.precision)
        digits.insert(0, fill(*directive.width - length, '0'));
    return padded(sign + digits, directive);
}

std::string integerConversion(Argument argument, const Directive& directive) {
    // Held in 64 bits because the negation below must also work for -2147483648, whose magnitude
    // does not fit in 32 signed bits.
    const std::int64_t number = toInteger(argument);
    const std::string digits = withPrecision(fmt::format("{}", number < 0 ? -number : number), directive);
    const char* sign = number < 0 ? "-" : directive.sign ? "+" : "";
    return signedField(sign, digits, directive);
}

std::string unsignedConversion(std::uint32_t number, std::string digits, const Directive& directive) {
    // The octal mark goes in before the precision and counts as one of its digits: "%#.3o" of 8
    // turns "10" into "010" and adds nothing more.
    if (directive.conversion == 'o' && directive.alternate && number != 0)
        digits.insert(0, "0");
    return signedField("", withPrecision(std::move(digits), directive), directive);
}

std::string hexadecimalConversion(Argument argument, const Directive& directive) {
    const std::uint32_t number = toUnsigned(argument);
    std::string digits = withPrecision(fmt::format("{:x}", number), directive);
    const std::string prefix = directive.alternate && number != 0 ? "0x" : "";
    if (directive.width && !directive.leftJustify && directive.zeroFill &&
        !directive.precision) {
        // The prefix counts toward the width, but the zeros go after it: "%#08x" of 255 wants 6
        // digits and gives "0x0000ff".
        const int wanted = *directive.width - static_cast<int>(prefix.size());
        if (wanted > static_cast<int>(digits.size()))
            digits.insert(0, fill(wanted - digits.size(), '0'));
    }
    std::string result = padded(prefix + digits, directive);
    return directive.conversion == 'X' ? toUpper(result) : result;
}

std::string realConversion(Argument argument, const Directive& directive) {
    const double number = toReal(argument);
    const int precision = directive.precision.value_or(6);
    if (precision < 0 || precision > LONGEST_REAL_PRECISION)
        throw FormatError(fmt::format("A real cannot be printed with {} decimals", precision));

    // The digits come from the magnitude and the sign is added apart, so that zeros can go between
    // them. From 1e21 on, the plain number text is used and the precision has no effect.
    const double magnitude = std::abs(number);
    std::string digits;
    if (std::isnan(number))
        digits = "NaN";
    else if (std::isinf(number))
        digits = "Infinity";
    else if (magnitude >= 1e21)
        digits = toText(magnitude);
    else
        digits = toFixedExact(magnitude, precision);
    if (directive.alternate && digits.find('.') == std::string::npos)
        digits += '.';
    const char* sign = number < 0 ? "-" : directive.sign ? "+" : "";
    return signedField(sign, digits, directive);
}

std::string characterConversion(Argument argument, const Directive& directive) {
    const auto code = static_cast<char32_t>(static_cast<std::uint32_t>(toInteger(argument)) % 0x10000);
    // A lone half of a surrogate pair has no form of its own in UTF-8.
    const bool isHalf = code >= 0xD800 && code <= 0xDFFF;
    const std::string character =
        code == 0 ? std::string(1, '\0') : fromCodePoints(std::u32string(1, isHalf ? U'\uFFFD' : code));
    return padded(character, directive);
}

std::string textConversion(Argument argument, const Directive& directive) {
    std::string text = textOf(argument);
    // The precision cuts before the width pads, so "%5.2s" of "abc" gives three blanks and "ab".
    if (directive.precision)
        text = *directive.precision > 0 ? firstUnits(text, *directive.precision) : std::string();
    return padded(std::move(text), directive);
}

std::string convert(Argument argument, const Directive& directive) {
    switch (directive.conversion) {
    case 'd':
    case 'i':
        return integerConversion(argument, directive);
    case 'o': {
        const std::uint32_t number = toUnsigned(argument);
        return unsignedConversion(number, fmt::format("{:o}", number), directive);
    }
    case 'u': {
        const std::uint32_t number = toUnsigned(argument);
        return unsignedConversion(number, fmt::format("{}", number), directive);
    }
    case 'x':
    case 'X':
        return hexadecimalConversion(argument, directive);
    case 'f':
    case 'F':
        return realConversion(argument, directive);
    case 'c':
        return characterConversion(argument, directive);
    default:
        return textConversion(argument, directive);
    }
}

} // namespace

std::string sprintfValues(std::string_view format, std::span<const Value> arguments) {
    std::string result;
    std::size_t next = 0;
    for (std::size_t position = 0; position < format.size(); ++position) {
        if (format[position] != '%') {
            result += format[position];
            continue;
        }
        Directive directive;
        // A literal percent sign must be written "%%". In "50% done" the blank is a flag and "d"
        // the conversion, so with no argument the result is "500one".
        const std::size_t end = readDirective(format, position + 1, directive);
        if (end == std::string_view::npos) {
            // An unfinished directive at the end is kept as it stands.
            result += format.substr(position);
            break;
        }
        position = end;
        if (directive.conversion == '%') {
            result += '%';
            continue;
        }
        const Argument argument = next < arguments.size() ? &arguments[next] : nullptr;
        ++next;
        result += convert(argument, directive);
    }
    return result;
}

} // namespace mirel::extensions::central
