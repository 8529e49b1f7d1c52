/*
 * Keeps a field's text as formatted runs, lays it out when a measure or a painting first needs it,
 * and paints it. A change of text, format or box leads to layoutChanged, which drops the layout;
 * layout() builds it again on the next read, and glyphs() does so too when just the measures are
 * left. Laid out fields are listed in one shared holder, through which a sweep takes their glyphs
 * back.
 */
#include "platform/display/TextField.h"

#include "platform/Time.h"
#include "platform/display/Canvas.h"
#include "platform/display/Holders.h"
#include "platform/display/TextLayout.h"

#include <cmath>

namespace mirel::display {
namespace {

constexpr std::uint32_t SELECTION_COLOR = 0x664A90D9;
constexpr double CARET_WIDTH = 1.5;

// Puts one bullet for each character, run by run, so that caret and selection positions count the
// same in the masked layout as in the real text.
RichText masked(const RichText& text) {
    RichText dots;
    for (const auto& run : text.runs)
        dots.append(fromCodePoints(std::u32string(characterCount(run.text), U'\u2022')), run.format);
    return dots;
}

// The larger axis of the shadow's offset serves for all four sides: an outline of 2 with a shadow
// at (3, -4) reaches 6.
double reachOf(const TextEffects& effects) {
    return effects.outlineWidth +
           std::max(std::abs(effects.shadowOffset.x), std::abs(effects.shadowOffset.y));
}

void paintSilhouette(cairo_t* cairo, const TextLayout& layout, const Rectangle& area, std::uint32_t color,
                     double outlineWidth, Point offset) {
    if (color >> 24 == 0)
        return;
    const SavedState saved(cairo);
    // As a group, so that a see-through colour does not double where stroke and fill overlap.
    cairo_push_group(cairo);
    cairo_translate(cairo, offset.x, offset.y);
    layout.trace(cairo, area);
    setSourceColor(cairo, color, 1);
    // A stroke lies half on each side of its path, so twice the width leaves outlineWidth outside
    // the letters.
    cairo_set_line_width(cairo, 2 * outlineWidth);
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cairo);
    cairo_fill(cairo);
    cairo_pop_group_to_source(cairo);
    cairo_paint_with_alpha(cairo, (color >> 24) / 255.0);
}

/// The fields that may hold glyphs.
Holders<TextField>& withGlyphs() {
    static Holders<TextField> listed;
    return listed;
}

} // namespace

TextField::TextField() = default;

// The shared list holds plain pointers, so a field must leave it before it is gone.
TextField::~TextField() {
    if (_listed)
        withGlyphs().remove(this);
}

std::size_t TextField::forgetGlyphsUnusedSince(double uptimeMs) {
    return withGlyphs().removeIf([uptimeMs](const TextField* field) {
        if (field->_layout && field->_layout->hasGlyphs() && field->_glyphsUsed >= uptimeMs)
            return false;
        if (field->_layout)
            field->_layout->forgetGlyphs();
        // Cleared together with the removal, so that the next layout() lists the field again.
        field->_listed = false;
        return true;
    });
}

std::size_t TextField::glyphsHeld() {
    return withGlyphs().size();
}

void TextField::setText(std::string_view text) {
    setContent(RichText::fromPlain(text, _defaultFormat), escapeHtml(text));
}

void TextField::setHtmlText(std::string_view html) {
    setContent(RichText::fromHtml(html, _defaultFormat), std::string(html));
}

void TextField::setContent(RichText text, std::string html) {
    // Stored before the comparison, since different markup can give equal runs.
    _html = std::move(html);
    // Counters write the same text every frame.
    if (text == _text)
        return;
    _text = std::move(text);
    // Measured against the new text, so it must be stored first: a caret at 8 goes to 3 when three
    // characters are left.
    _anchor = std::min(_anchor, length());
    _caret = std::min(_caret, length());
    _scrollX = 0;
    layoutChanged();
}

int TextField::length() const {
    return int(characterCount(text()));
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
    _defaultFormat.merge(format);
    // An empty text is measured in the default format, while runs carry their own and stay as they
    // are.
    if (_text.runs.empty())
        layoutChanged();
}

TextFormat TextField::getTextFormat() const {
    return _text.runs.empty() ? _defaultFormat : _text.runs.front().format;
}

// Changes a copy, so that setContent can tell whether anything differs. The markup stays as it was
// set, and a text without runs has nothing to change.
void TextField::setTextFormat(const TextFormat& format) {
    RichText text = _text;
    for (auto& run : text.runs)
        run.format.merge(format);
    setContent(std::move(text), _html);
}

void TextField::setTextColor(std::uint32_t rgb) {
    setDefaultTextFormat({.color = rgb});
    setTextFormat({.color = rgb});
}

void TextField::setWidth(double width) {
    // At a scale of 2, a width of 200 makes a box of 100. A scale of 0 gives no finite size, which
    // resizeBox turns down.
    resizeBox({width / std::abs(scaleX()), _size.y});
}

void TextField::setHeight(double height) {
    resizeBox({_size.x, height / std::abs(scaleY())});
}

void TextField::resizeBox(Point size) {
    if (size == _size || !std::isfinite(size.x + size.y))
        return;
    _size = {std::max(0.0, size.x), std::max(0.0, size.y)};
    layoutChanged();
}

void TextField::layoutChanged() {
    _layout.reset();
    if (_autoSize != AutoSize::NONE)
        fitBoxToText();
    contentChanged();
}

void TextField::fitBoxToText() {
    // Written straight to the size, as resizeBox would come back here through layoutChanged.
    _size.y = layout().bounds().height + 2 * GUTTER;
    if (_wordWrap)
        return;
    const double width = textWidth() + 2 * GUTTER;
    // The share of the change in width that x takes up: when a box of 100 shrinks to 60 at a scale
    // of 1, x moves by 40 for RIGHT and by 20 for CENTER.
    const double fixedShare = _autoSize == AutoSize::RIGHT ? 1 : _autoSize == AutoSize::CENTER ? 0.5 : 0;
    setX(x() + (_size.x - width) * fixedShare * scaleX());
    // The lines were aligned within the old width.
    if (std::exchange(_size.x, width) != width)
        _layout.reset();
}

const TextLayout& TextField::layout() const {
    if (_layout)
        return *_layout;
    _layout = std::make_unique<TextLayout>(_password ? masked(_text) : _text, getTextFormat(),
                                           _size.x - 2 * GUTTER, _wordWrap);
    // Building counts as a use but later reads of the measures do not, so a field that is just
    // measured can lose its glyphs.
    _glyphsUsed = platform::Time::uptimeMs();
    if (!std::exchange(_listed, true))
        withGlyphs().add(this);
    return *_layout;
}

// May replace the layout, so a reference from an earlier layout() call must not be used
// afterwards.
const TextLayout& TextField::glyphs() const {
    // Laid out from the same text, format and box, so that its lines are those measured.
    if (_layout && !_layout->hasGlyphs())
        _layout.reset();
    const TextLayout& laidOut = layout();
    _glyphsUsed = platform::Time::uptimeMs();
    return laidOut;
}

double TextField::textWidth() const {
    return std::ceil(layout().bounds().width);
}

double TextField::textHeight() const {
    return _text.runs.empty() ? 0 : layout().bounds().height;
}

int TextField::numLines() const {
    return int(layout().lines().size());
}

std::string TextField::getLineText(int line) const {
    return line >= 0 && line < numLines() ? layout().lines()[line].text : "";
}

void TextField::setScrollV(int line) {
    const int first = std::clamp(line, 1, maxScrollV());
    if (std::exchange(_scrollV, first) != first)
        contentChanged();
}

int TextField::maxScrollV() const {
    const auto& lines = layout().lines();
    // What does not fit above the last line's end. Five lines of 20 in a box of 64 have room for
    // 60, which hides 40; the first line starting there is the third, so the answer is 3.
    const double hidden = lines.back().box.bottom() - (_size.y - 2 * GUTTER);
    const auto first =
        std::ranges::find_if(lines, [&](const auto& line) { return line.box.y >= hidden - 0.01; });
    // When the last line alone is taller than the room, the search finds none and the last line is
    // taken.
    return std::min(int(first - lines.begin()) + 1, numLines());
}

void TextField::setWordWrap(bool wrap) {
    if (std::exchange(_wordWrap, wrap) != wrap)
        layoutChanged();
}

void TextField::setAutoSize(AutoSize autoSize) {
    if (std::exchange(_autoSize, autoSize) != autoSize)
        layoutChanged();
}

void TextField::setDisplayAsPassword(bool password) {
    if (std::exchange(_password, password) != password)
        layoutChanged();
}

void TextField::setVerticalAlign(VerticalAlign align) {
    _verticalAlign = align;
    contentChanged();
}

void TextField::setEffects(const TextEffects& effects) {
    _effects = effects;
    contentChanged();
}

void TextField::setBackground(std::optional<std::uint32_t> color) {
    _background = color;
    contentChanged();
}

void TextField::setBorder(std::optional<std::uint32_t> color) {
    _border = color;
    contentChanged();
}

void TextField::setInput(bool input) {
    _input = input;
    contentChanged();
}

Point TextField::textOrigin() const {
    const double spare = std::max(0.0, _size.y - 2 * GUTTER - layout().bounds().height);
    const double scrolled = layout().lines()[scrollV() - 1].box.y;
    // The alignment counts 0, 1 or 2 halves of the spare height: text 36 high in a box of 100
    // spares 60, and MIDDLE moves it down by 30.
    return {GUTTER - _scrollX, GUTTER + spare * double(_verticalAlign) / 2 - scrolled};
}

Rectangle TextField::contentInk() const {
    const double reach = reachOf(_effects);
    const Rectangle limit = contentBounds().inflated(reach, reach);
    // The caret or selection may stand anywhere in a focused box, so all of it counts.
    if (_background || _border || _focused)
        return limit;
    if (_text.runs.empty())
        return {};
    // Accents and slanted letters stand out of their lines a little.
    const double margin = reach + layout().lines().front().box.height / 4;
    return layout().bounds().translated(textOrigin()).inflated(margin, margin).intersection(limit);
}

void TextField::paintContent(cairo_t* cairo) const {
    const SavedState saved(cairo);
    paintBox(cairo);

    const Point origin = textOrigin();
    // The box as seen from the layout's origin, since what follows is painted after the
    // translation.
    const Rectangle shown = contentBounds().translated(-origin);
    cairo_translate(cairo, origin.x, origin.y);
    clipTo(cairo, shown.inflated(reachOf(_effects), reachOf(_effects)));
    if (_focused)
        paintSelection(cairo);

    const Rectangle lines = shown.inflated(0, -GUTTER);
    const TextLayout& text = glyphs();
    // The shadow has the outline's width too, and lies beneath the outline, which lies beneath the
    // text.
    paintSilhouette(cairo, text, lines, _effects.shadowColor, _effects.outlineWidth, _effects.shadowOffset);
    paintSilhouette(cairo, text, lines, _effects.outlineColor, _effects.outlineWidth, {});
    text.paint(cairo, lines);
}

void TextField::paintBox(cairo_t* cairo) const {
    if (_background) {
        setSourceColor(cairo, *_background, 1);
        addRectangle(cairo, contentBounds());
        cairo_fill(cairo);
    }
    if (_border) {
        setSourceColor(cairo, *_border, 1);
        addRectangle(cairo, contentBounds().inflated(-0.5, -0.5));
        cairo_set_line_width(cairo, 1);
        cairo_stroke(cairo);
    }
}

void TextField::paintSelection(cairo_t* cairo) const {
    const TextLayout& text = glyphs();
    const int begin = selectionBeginIndex();
    const int end = selectionEndIndex();
    const bool isCaret = begin == end;
    // A field that is selectable but takes no input shows its selection and no caret.
    if (isCaret && !(_input && isCaretLit()))
        return;

    for (std::size_t index = text.lineOf(begin); index <= text.lineOf(end); ++index) {
        const auto& line = text.lines()[index];
        const double left = text.xOf(line, begin);
        const double width = isCaret ? CARET_WIDTH : text.xOf(line, end) - left;
        addRectangle(cairo, {left, line.box.y, width, line.box.height});
    }
    // The text colour has no alpha byte, so the caret is given a full one: 0x336699 becomes
    // 0xFF336699.
    setSourceColor(cairo, isCaret ? 0xFF000000 | textColor() : SELECTION_COLOR);
    cairo_fill(cairo);
}

} // namespace mirel::display
