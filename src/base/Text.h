#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// Text is UTF-8 throughout. Positions count bytes unless a function says that it counts characters.
namespace mirel {

using Strings = std::vector<std::string>;

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

/// An unordered map whose `find` and `contains` take any kind of text without copying it.
template <class T>
using StringMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

/// Keeps empty pieces: "a,,b" gives three, and "" gives one. An empty separator gives the characters.
Strings split(std::string_view text, std::string_view separator);
std::string join(const Strings& pieces, std::string_view separator);

/// The piece at `index`, or "" past the end.
const std::string& pieceAt(const Strings& pieces, std::size_t index);

/// What stands before the first `mark` (all of the text without one), and after it (nothing without one).
std::string before(std::string_view text, std::string_view mark);
std::string after(std::string_view text, std::string_view mark);

/// Like `substr`, but a start past the end gives "".
std::string slice(std::string_view text, std::size_t start, std::size_t length = std::string_view::npos);

/// Without white space at either end. `trimmed` points into its argument.
std::string trim(std::string_view text);
std::string_view trimmed(std::string_view text);

bool contains(std::string_view text, std::string_view part);

/// A 64-bit hash of the bytes (FNV-1a) that is the same on every machine and in every build, unlike
/// `std::hash`: for keys that are stored or compared across processes.
std::uint64_t stableHash(std::string_view bytes);

template <class T, class Item>
bool contains(const std::vector<T>& items, const Item& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

std::string replaceFirst(std::string_view text, std::string_view from, std::string_view to);
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

/// These know the cases of every script.
std::string toLower(std::string_view text);
std::string toUpper(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

std::size_t characterCount(std::string_view text);
std::string firstCharacters(std::string_view text, std::size_t count);

/// Bytes that are no UTF-8 become the replacement character.
std::string validUtf8(std::string_view text);
std::u32string toCodePoints(std::string_view text);
std::string fromCodePoints(std::u32string_view codePoints);

std::string escapeHtml(std::string_view text);

/// Leaves only letters, digits and "-._~" as they are.
std::string percentEncode(std::string_view text);
std::string percentDecode(std::string_view text);


} // namespace mirel
