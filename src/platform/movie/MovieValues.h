#pragma once

#include "platform/movie/Expressions.h"
#include "platform/movie/Symbol.h"

#include <span>

/// Reads the small parts of a movie, whose placeholders are already filled in. All throw `MovieError`.
namespace mirel::display {

using Keys = std::span<const std::string_view>;

bool isAmong(std::string_view key, Keys keys);
/// A typing mistake in a hand-written file should not pass in silence.
void allowOnly(const Value& object, std::initializer_list<Keys> allowed);

double numberOr(const Value& value, double fallback);
/// `[x, y]`, or one number for both.
Point readPoint(const Value& value);
/// `[width, height]` or `[x, y, width, height]`.
Rectangle readBox(const Value& value);
std::optional<Slice> readSlice(const Value& value);
/// The items of a list; anything else but null is a list of one.
Value::List listOf(const Value& value);

Filters readFilters(const Value& value);

inline constexpr std::string_view TEXT_STYLE_KEYS[] = {
    "font",    "fontSize", "color", "bold",     "italic", "align",    "valign",   "leading", "letterSpacing",
    "outline", "shadow",   "wrap",  "autoSize", "input",  "maxChars", "password", "restrict"};
void applyTextStyle(Placement::Text& text, const Value& style);

/// The SVG element for a "rect" or an "ellipse" child.
std::string shapeAsSvg(const Value& child);

/// These resolve labels in the symbol, and lengthen it to the frames that they mention.
int readFrame(const Value& value, Symbol& symbol);
std::vector<FrameSpan> readSpans(const Value& value, Symbol& symbol);
void readKeys(const Value& keys, Placement& placement, Symbol& symbol);
FrameOperation readOperation(const Value& value, Symbol& symbol);

} // namespace mirel::display
