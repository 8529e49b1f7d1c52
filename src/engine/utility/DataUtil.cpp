/*
 * Turns dynamic values into text, booleans and numbers by one set of lenient rules, and handles a
 * few text forms beside them. `coerce` picks the conversion by the wanted type, and each of those
 * conversions treats texts apart from other values. The functions keep no state, so they can be
 * called in any order. A conversion that is impossible either gives a fallback, such as "null" or
 * NaN, or is reported through the game's log as a thrown error.
 */
#include "engine/utility/DataUtil.h"

#include "engine/utility/DataProviders.h"
#include "foundation/Log.h"

#include <fmt/format.h>

namespace mirel::engine::DataUtil {
namespace {

bool isSimple(const Value& value) {
    return value.isText() || value.isBool() || value.isNumber();
}

// Indexes by the enumeration's number, so the names must stay in the order of `Value::Type`.
std::string_view nameOf(Value::Type type) {
    constexpr std::string_view NAMES[] = {"null", "Boolean", "Number", "String", "Array", "Object"};
    return NAMES[static_cast<int>(type)];
}

double readNumber(std::string text) {
    // Prefixes are tested before the clean-up below, which would strip the "x": "0x1F" gives 31.
    if (text.starts_with("0x") || text.starts_with("0X"))
        return parseInt(text, 16);
    if (text.starts_with('#'))
        return parseInt(text.substr(1), 16);

    // The letters "a" to "f" survive, so "1e3" keeps its exponent, while "12 px" becomes "12".
    std::erase_if(text, [](char c) {
        return (c >= 'G' && c <= 'Z') || (c >= 'g' && c <= 'z') ||
               contains("!_;<>,=+ ", std::string_view(&c, 1));
    });
    // A sign or point alone, as in a half-typed number, counts as 0.
    return text == "." || text == "-" || text == "-." ? 0 : toNumber(text);
}

} // namespace

// Text goes by its spelling, not its amount: the text "2" is false, the number 2 is true. Null,
// arrays and objects are false.
bool coerceToBoolean(const Value& value) {
    if (value.isText())
        return stringToBoolean(value.text());
    return isSimple(value) && value.toNumber() != 0;
}

double coerceToNumber(const Value& value) {
    return value.isText() ? readNumber(value.text()) : value.toNumber(NOT_A_NUMBER);
}

std::string coerceToString(const Value& value) {
    return isSimple(value) ? value.toText() : "null";
}

std::string coerceToString(const IDataProvider& provider) {
    return coerceToString(provider.value());
}

bool stringToBoolean(std::string_view text) {
    return text == "true" || text == "1";
}

std::string BooleanToString(bool flag) {
    return flag ? "true" : "false";
}

Value coerce(const Value& value, Value::Type type) {
    switch (type) {
    case Value::Type::Text:
        return coerceToString(value);
    case Value::Type::Bool:
        return coerceToBoolean(value);
    case Value::Type::Number:
        return coerceToNumber(value);
    // No conversion leads to null, an array or an object, so such a value passes only if it
    // already has that type.
    default:
        if (value.type() != type)
            Log::error(fmt::format("unable to coerce value {} to {}", nameOf(value.type()), nameOf(type)),
                       true);
        return value;
    }
}

Value coerceString(std::string_view text, Value::Type type) {
    return coerce(text, type);
}

// The second test compares spellings: the text "5" matches the number 5, but "05" does not.
bool compare(const Value& a, const Value& b) {
    return a == b || (isSimple(a) && isSimple(b) && a.toText() == b.toText());
}

std::string correctNumericString(std::string_view text) {
    std::string corrected;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "-1.2.3-4" becomes "-1.234": the second point and the later minus go. Characters other
        // than these two pass unchecked.
        const bool stray = (text[i] == '-' && i > 0) || (text[i] == '.' && i > text.find('.'));
        if (!stray)
            corrected += text[i];
    }
    return corrected;
}

std::size_t countDictionaryEntries(const Value& dictionary) {
    return dictionary.members().size();
}

// "a:1,b:2" gives a map of a to "1" and b to "2"; the values stay texts. Even "a:1" is refused,
// having just three characters.
Value objectFromString(std::string_view text) {
    if (characterCount(text) <= 3)
        Log::error("objectFromString tried to parse a string that was too short", true);

    Value object = Value::map();
    for (const auto& pair : split(text, ","))
        object.set(before(pair, ":"), after(pair, ":"));
    return object;
}

std::string restrict(std::string_view text, std::string_view allowed) {
    // Works on code points, so a character of several UTF-8 bytes is kept or dropped whole. Order
    // and repeats stay.
    const auto allowedCharacters = toCodePoints(allowed);
    auto characters = toCodePoints(text);
    std::erase_if(characters, [&](char32_t c) { return allowedCharacters.find(c) == std::u32string::npos; });
    return fromCodePoints(characters);
}

} // namespace mirel::engine::DataUtil
