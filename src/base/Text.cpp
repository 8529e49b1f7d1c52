/*
 * Cuts, joins, searches, re-cases and encodes UTF-8 text. Positions and lengths count bytes,
 * except in the functions that speak of characters, which tell where one starts by the bit pattern
 * of its first byte. GLib does the Unicode work, and since it expects valid input, text passes
 * through validUtf8 before it is re-cased there or taken apart into code points.
 */
#include "base/Text.h"

#include <fmt/format.h>
#include <glib.h>

#include <memory>

namespace mirel {
namespace {

constexpr auto NOWHERE = std::string_view::npos;

// Takes ownership of a GLib string, which is freed with g_free even if making the copy throws.
std::string adopt(gchar* text) {
    const std::unique_ptr<gchar, decltype(&g_free)> owner(text, g_free);
    return text;
}

bool isAscii(std::string_view text) {
    return std::ranges::all_of(text, [](unsigned char byte) { return byte < 0x80; });
}

// Continuation bytes have the form 10xxxxxx. In "é", C3 starts the character and A9 does not.
bool startsCharacter(unsigned char byte) {
    return (byte & 0xC0) != 0x80;
}

// ASCII text is changed byte by byte and keeps its length. Other text may not, as "ß" becomes "SS"
// in upper case, so GLib allocates the answer.
std::string changeCase(std::string_view text, gchar (*ascii)(gchar),
                       gchar* (*unicode)(const gchar*, gssize)) {
    if (!isAscii(text))
        return adopt(unicode(validUtf8(text).c_str(), -1));
    std::string changed(text);
    std::ranges::transform(changed, changed.begin(), ascii);
    return changed;
}

} // namespace

// Splitting "a,b," on "," gives "a", "b" and an empty piece, and empty text gives one empty piece.
// An empty separator gives one piece per character, so empty text then gives none.
Strings split(std::string_view text, std::string_view separator) {
    Strings pieces;
    if (separator.empty()) {
        for (const char32_t character : toCodePoints(text))
            pieces.push_back(fromCodePoints({&character, 1}));
        return pieces;
    }
    for (auto end = text.find(separator); end != NOWHERE; end = text.find(separator)) {
        pieces.emplace_back(text.substr(0, end));
        text.remove_prefix(end + separator.size());
    }
    pieces.emplace_back(text);
    return pieces;
}

std::string join(const Strings& pieces, std::string_view separator) {
    return fmt::to_string(fmt::join(pieces, separator));
}

// The static empty string lets an index past the end answer a reference that stays valid.
const std::string& pieceAt(const Strings& pieces, std::size_t index) {
    static const std::string none;
    return index < pieces.size() ? pieces[index] : none;
}

// Without the mark the whole text is answered, whereas after() answers an empty one.
std::string before(std::string_view text, std::string_view mark) {
    return std::string(text.substr(0, text.find(mark)));
}

std::string after(std::string_view text, std::string_view mark) {
    const auto position = text.find(mark);
    return position == NOWHERE ? std::string() : std::string(text.substr(position + mark.size()));
}

// The test keeps substr from throwing when start lies past the end; a length that is too large is
// simply cut.
std::string slice(std::string_view text, std::size_t start, std::size_t length) {
    return start > text.size() ? std::string() : std::string(text.substr(start, length));
}

// The answer is a view into the caller's text and must not outlive it.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(blanks);
    return first == NOWHERE ? "" : text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The cast matters: where char is signed, a byte such as 0xE9 would be widened with its sign and
// give another hash.
std::uint64_t stableHash(std::string_view bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char byte : bytes)
        hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001B3ull;
    return hash;
}

std::string trim(std::string_view text) {
    return std::string(trimmed(text));
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != NOWHERE;
}

std::string replaceFirst(std::string_view text, std::string_view from, std::string_view to) {
    std::string replaced(text);
    if (const auto position = text.find(from); position != NOWHERE)
        replaced.replace(position, from.size(), to);
    return replaced;
}

// Goes through the text once, so a replacement that contains the searched text is not replaced
// again. An empty search text is ruled out because split would cut between all characters.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    return from.empty() || !contains(text, from) ? std::string(text) : join(split(text, from), to);
}

std::string toLower(std::string_view text) {
    return changeCase(text, g_ascii_tolower, g_utf8_strdown);
}

std::string toUpper(std::string_view text) {
    return changeCase(text, g_ascii_toupper, g_utf8_strup);
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return toLower(a) == toLower(b);
}

std::size_t characterCount(std::string_view text) {
    return std::ranges::count_if(text, startsCharacter);
}

// The count falls by one at each character start, and the start that finds it at 0 is the cut.
// With "héllo" and 2, h and é use it up, and the first l ends the text, giving "hé".
std::string firstCharacters(std::string_view text, std::size_t count) {
    const auto end =
        std::ranges::find_if(text, [&](char byte) { return startsCharacter(byte) && count-- == 0; });
    return {text.begin(), end};
}

// An empty view may hold a null pointer, which GLib does not accept.
std::string validUtf8(std::string_view text) {
    return text.empty() ? std::string() : adopt(g_utf8_make_valid(text.data(), std::ssize(text)));
}

std::u32string toCodePoints(std::string_view text) {
    const std::string valid = validUtf8(text);
    std::u32string codePoints;
    for (const char* next = valid.c_str(); *next; next = g_utf8_next_char(next))
        codePoints += g_utf8_get_char(next);
    return codePoints;
}

std::string fromCodePoints(std::u32string_view codePoints) {
    std::string text;
    for (const char32_t codePoint : codePoints) {
        char buffer[6];
        // Surrogates and values above 0x10FFFF have no UTF-8 form and become U+FFFD.
        text.append(buffer, g_unichar_to_utf8(g_unichar_validate(codePoint) ? codePoint : 0xFFFD, buffer));
    }
    return text;
}

std::string escapeHtml(std::string_view text) {
    // The ampersand must come first, or the one in "&lt;" would be escaped again into "&amp;lt;".
    constexpr std::pair<std::string_view, std::string_view> ENTITIES[] = {
        {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"\"", "&quot;"}, {"'", "&apos;"}};
    std::string escaped(text);
    for (const auto& [character, entity] : ENTITIES)
        escaped = replaceAll(escaped, character, entity);
    return escaped;
}

std::string percentEncode(std::string_view text) {
    // Every request's form goes through here, snapshots of the whole player among them.
    static constexpr std::string_view HEX_DIGITS = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char byte : text) {
        if (g_ascii_isalnum(byte) || byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            encoded += byte;
        } else {
            // Unsigned, because a negative char would index outside the digits. The bytes C3 and
            // A9 of "é" give "%C3%A9".
            const auto code = static_cast<unsigned char>(byte);
            encoded += '%';
            encoded += HEX_DIGITS[code >> 4];
            encoded += HEX_DIGITS[code & 0xF];
        }
    }
    return encoded;
}

// A percent sign without two hex digits after it is copied as it stands, so "100%" is unchanged.
// Output is not decoded again: "%2541" gives "%41". A plus sign stays a plus sign.
std::string percentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    while (!text.empty()) {
        const bool escape =
            text.size() >= 3 && text[0] == '%' && g_ascii_isxdigit(text[1]) && g_ascii_isxdigit(text[2]);
        decoded += escape
                       ? static_cast<char>(g_ascii_xdigit_value(text[1]) * 16 + g_ascii_xdigit_value(text[2]))
                       : text[0];
        text.remove_prefix(escape ? 3 : 1);
    }
    return decoded;
}

} // namespace mirel
