#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/RichText.h"

using PangoFont = struct _PangoFont;
using PangoLayout = struct _PangoLayout;
using PangoLayoutLine = struct _PangoLayoutLine;

namespace mirel::display {

/// Rich text broken into lines and measured. The origin is the top left of the first line; positions in the
/// text count characters. Metrics are unhinted, so they hold at every scale.
class TextLayout {
public:
    struct Line {
        /// Null once the glyphs were forgotten.
        PangoLayoutLine* glyphs;
        std::string text;
        int firstCharacter;
        Rectangle box;
        double baseline;
    };

    /// Lines are aligned within `width`. `format` gives an empty text its height.
    TextLayout(const RichText& text, const TextFormat& format, double width, bool wrap);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    /// Never empty.
    const std::vector<Line>& lines() const { return _lines; }
    Rectangle bounds() const;

    /// Painting and finding positions need the glyphs; the lines' measures stay without them.
    bool hasGlyphs() const { return !_paragraphs.empty(); }
    /// Lets go of the text library's layouts, and of the fonts that only they held.
    void forgetGlyphs();

    /// The gap between characters nearest to a point, and the character that is under it, if any.
    int positionAt(Point point) const;
    std::optional<int> characterAt(Point point) const;

    std::size_t lineOf(int position) const;
    double xOf(const Line& line, int position) const;

    /// Draws the lines that touch `area`, or adds their outlines to the path.
    void paint(cairo_t* cairo, const Rectangle& area) const;
    void trace(cairo_t* cairo, const Rectangle& area) const;

private:
    void addParagraph(const RichText& paragraph, const TextFormat& format, double width, bool wrap);
    const Line& lineAt(double y) const;

    std::vector<std::shared_ptr<PangoLayout>> _paragraphs;
    /// The text library's fonts that the paragraphs' glyphs are in, each once.
    std::vector<PangoFont*> _fonts;
    std::vector<Line> _lines;
    int _characterCount = 0;
    double _nextTop = 0;
};

/// Has the font library read its settings and the caches of the fonts installed, on a thread of its own,
/// which the first text laid out waits for: a few milliseconds of the disk that the start need not spend
/// waiting.
void readFontSettingsAhead();
/// Lets go of the fonts that no text holds any more, with the outlines of every letter painted in them; the
/// next text to need one makes it again, to the same pixels. The fonts that text is painted in at other
/// scales go if text was painted since; those that text is laid out in, with the font library's matches of
/// them, all at once when a few are kept that no layout has held for two minutes.
void forgetUnheldFonts();
/// How many of the fonts that text is laid out in are kept with no layout holding them since before then
/// (uptime, ms).
std::size_t unheldLayoutFonts(double releasedBefore = INFINITE);

} // namespace mirel::display
