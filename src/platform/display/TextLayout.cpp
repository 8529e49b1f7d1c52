#include "platform/display/TextLayout.h"

#include "platform/Time.h"

#include <fmt/format.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <unordered_map>

namespace mirel::display {
namespace {

constexpr double MAX_FONT_SIZE = 500;
constexpr double MAX_WRAP_WIDTH = 100'000;
/// How many fonts that nothing holds the drawing library keeps, the oldest pushed out by each new one.
constexpr int UNHELD_FONTS_KEPT = 256;
/// How many fonts that no layout held for a while the text library may keep before all that it keeps go.
constexpr std::size_t UNHELD_LAYOUT_FONTS_KEPT = 3;
/// How long a font that no layout holds is kept for the next window that shows its size.
constexpr double UNHELD_LAYOUT_FONT_MS = 120'000;

bool paintedSinceForgetting = false;

#ifdef __SANITIZE_ADDRESS__
/// Hands back, at exit, the fonts that the text library keeps for the process, with the font library's
/// patterns of them. That library links a pattern's parts by offsets, which the leak checker cannot follow,
/// and to excuse such blocks by the library that made them the checker reads every library's debugging
/// information first, which cost each sanitized process about a quarter of a second.
void releaseFonts(PangoContext* context) {
    g_object_unref(context);
    pango_cairo_font_map_set_default(nullptr);
}
#endif

/// One for the process, like the font map whose caches it uses.
PangoContext* sharedContext() {
    static PangoContext* const context = [] {
#ifdef __SANITIZE_ADDRESS__
        {
            // The font library's settings, read once, are kept until exit like its patterns.
            const __lsan::ScopedDisabler settingsAreKept;
            FcInit();
        }
        std::atexit([] { releaseFonts(context); });
#endif
        PangoContext* made = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(made, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(made, false);
        return made;
    }();
    return context;
}

} // namespace

void readFontSettingsAhead() {
    // The text library's font map reads them on a thread of its own from when it is made.
    sharedContext();
}

namespace {

/// The text library keeps each font that it makes, with the font library's match for its size and the sorted
/// faces to fall back on, for as long as its font map lives, or until its caches are emptied, all at once. A
/// font that layouts hold lives on apart from the caches after that, and layouts made later get fonts of
/// their own. So each font is counted here with the layouts that hold it, and whether the caches keep it.
struct FontUse {
    int layouts = 0;
    bool cached = true;
    /// When the last layout that held it let go of it.
    double released = 0;
};

std::unordered_map<PangoFont*, FontUse>& fontUses() {
    static std::unordered_map<PangoFont*, FontUse> uses;
    return uses;
}

void hold(std::vector<PangoFont*>& fonts, PangoLayout* layout) {
    for (GSList* line = pango_layout_get_lines_readonly(layout); line; line = line->next) {
        for (GSList* run = static_cast<PangoLayoutLine*>(line->data)->runs; run; run = run->next) {
            PangoFont* font = static_cast<PangoGlyphItem*>(run->data)->item->analysis.font;
            if (std::ranges::find(fonts, font) == fonts.end()) {
                fonts.push_back(font);
                ++fontUses()[font].layouts;
            }
        }
    }
}

void release(std::vector<PangoFont*>& fonts) {
    for (PangoFont* font : fonts) {
        const auto use = fontUses().find(font);
        if (--use->second.layouts > 0)
            continue;
        if (use->second.cached)
            use->second.released = platform::Time::uptimeMs();
        else
            fontUses().erase(use);
    }
    fonts.clear();
}

/// Empties the text library's caches. The layouts that hold fonts keep their lines and glyphs as they are.
void emptyFontCaches() {
    PangoFontMap* map = pango_context_get_font_map(sharedContext());
    if (!PANGO_IS_FC_FONT_MAP(map))
        return;
    pango_fc_font_map_cache_clear(PANGO_FC_FONT_MAP(map));
    for (auto use = fontUses().begin(); use != fontUses().end();) {
        use->second.cached = false;
        use = use->second.layouts == 0 ? fontUses().erase(use) : std::next(use);
    }
}

using Font = std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)>;

Font fontOf(const TextFormat& format) {
    Font font(pango_font_description_new(), pango_font_description_free);
    // The regular weight of the game's face is too thin to read over art, and its medium is a family of its
    // own.
    const std::string_view face = *format.bold ? "Quicksand" : "Quicksand Medium,Quicksand";
    const std::string_view asked = *format.font == "Quicksand" ? face : *format.font;
    pango_font_description_set_family(font.get(), fmt::format("{},{},DejaVu Sans", asked, face).c_str());
    pango_font_description_set_weight(font.get(), *format.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font.get(), *format.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    const double size = *format.size > 1 ? std::min(*format.size, MAX_FONT_SIZE) : 1;
    pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
    return font;
}

/// The start of a path, up to the separator after its first name, kept on one line: a path may break after
/// each of its separators, as a reader expects, but its first "/", or that of "~/" or "../", would stand alone
/// at a line's end. A start wider than a line keeps only its separators with the name's first letter, and its
/// last letter with the separator after it, and the name breaks inside as any long word does. (Keeping that
/// little of every start would split the text library's item after the letter, and it would then rather break
/// a line inside a name that fits than before the path.)
struct PathStart {
    std::size_t start;
    std::size_t firstLetterEnd;
    std::size_t lastLetter;
    std::size_t end;
    bool shortened = false;
};

std::vector<PathStart> pathStartsOf(std::string_view text) {
    std::vector<PathStart> starts;
    std::size_t wordStart = 0;
    std::size_t lastLetter = 0;
    bool named = false;
    std::optional<PathStart> open;
    for (const char* character = text.data(); character < text.data() + text.size();
         character = g_utf8_next_char(character)) {
        const gunichar letter = g_utf8_get_char(character);
        const auto offset = std::size_t(character - text.data());
        const auto next = std::size_t(g_utf8_next_char(character) - text.data());
        if (g_unichar_isspace(letter)) {
            if (open && named)
                starts.push_back({open->start, open->firstLetterEnd, offset, offset});
            open.reset();
            wordStart = next;
            named = false;
        } else if (g_unichar_isalnum(letter)) {
            if (open && !named)
                open->firstLetterEnd = next;
            lastLetter = offset;
            named = true;
        } else if (letter == '/' && !named) {
            open = open.value_or(PathStart{wordStart, next, next, next});
        } else if (letter == '/' && open) {
            starts.push_back({open->start, open->firstLetterEnd, lastLetter, next});
            open.reset();
        }
    }
    if (open && named)
        starts.push_back({open->start, open->firstLetterEnd, text.size(), text.size()});
    return starts;
}

/// Marks shortened each start that a line holds which runs out of the layout's width. Answers whether any was.
bool shortenOverflowing(PangoLayout* layout, std::vector<PathStart>& starts) {
    bool shortened = false;
    for (GSList* item = pango_layout_get_lines_readonly(layout); item; item = item->next) {
        auto* line = static_cast<PangoLayoutLine*>(item->data);
        PangoRectangle extents;
        pango_layout_line_get_extents(line, nullptr, &extents);
        if (extents.width <= pango_layout_get_width(layout))
            continue;
        for (PathStart& start : starts) {
            const auto first = std::size_t(line->start_index);
            if (!start.shortened && start.start >= first && start.start < first + std::size_t(line->length))
                start.shortened = shortened = true;
        }
    }
    return shortened;
}

void setText(PangoLayout* layout, const RichText& text, const std::vector<PathStart>& pathStarts) {
    PangoAttrList* attributes = pango_attr_list_new();
    unsigned start = 0;
    for (const auto& [characters, format] : text.runs) {
        const auto add = [&](PangoAttribute* attribute) {
            attribute->start_index = start;
            attribute->end_index = start + unsigned(characters.size());
            pango_attr_list_insert(attributes, attribute);
        };
        const auto channel = [&](int shift) { return guint16((*format.color >> shift & 0xFF) * 0x101); };
        add(pango_attr_font_desc_new(fontOf(format).get()));
        add(pango_attr_foreground_new(channel(16), channel(8), channel(0)));
        // A caret could not stand inside a ligature, and the face's "fi" is hard to read.
        add(pango_attr_font_features_new("liga=0"));
        add(pango_attr_insert_hyphens_new(false));
        if (*format.underline)
            add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (*format.letterSpacing != 0)
            add(pango_attr_letter_spacing_new(
                toInt(std::clamp(*format.letterSpacing, -100.0, 100.0) * PANGO_SCALE)));
        start += unsigned(characters.size());
    }
    const auto keepWhole = [&](std::size_t from, std::size_t to) {
        PangoAttribute* attribute = pango_attr_allow_breaks_new(false);
        attribute->start_index = unsigned(from);
        attribute->end_index = unsigned(to);
        pango_attr_list_insert(attributes, attribute);
    };
    for (const PathStart& pathStart : pathStarts) {
        if (!pathStart.shortened || pathStart.lastLetter < pathStart.firstLetterEnd) {
            keepWhole(pathStart.start, pathStart.end);
            continue;
        }
        keepWhole(pathStart.start, pathStart.firstLetterEnd);
        if (pathStart.lastLetter < pathStart.end)
            keepWhole(pathStart.lastLetter, pathStart.end);
    }
    pango_layout_set_text(layout, text.plain().c_str(), -1);
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
}

std::vector<RichText> paragraphsOf(const RichText& text) {
    std::vector<RichText> paragraphs(1);
    for (const auto& run : text.runs) {
        const Strings pieces = split(run.text, "\n");
        for (std::size_t i = 0; i < pieces.size(); ++i)
            (i == 0 ? paragraphs.back() : paragraphs.emplace_back()).append(pieces[i], run.format);
    }
    return paragraphs;
}

int charactersBefore(const TextLayout::Line& line, int byteIndex) {
    const auto bytes = std::size_t(std::max(0, byteIndex - line.glyphs->start_index));
    return line.firstCharacter + int(characterCount(std::string_view(line.text).substr(0, bytes)));
}

template <class Attribute>
const Attribute* attributeOf(const PangoGlyphItem& run, PangoAttrType type) {
    for (GSList* item = run.item->analysis.extra_attrs; item; item = item->next) {
        if (static_cast<PangoAttribute*>(item->data)->klass->type == type)
            return static_cast<Attribute*>(item->data);
    }
    return nullptr;
}

/// Adds each run's outline to the path, then calls `traced`. Cairo's own glyph drawing would snap every
/// letter to a whole pixel, which spaces small text unevenly.
template <class Function>
void traceRuns(cairo_t* cairo, const std::vector<TextLayout::Line>& lines, const Rectangle& area,
               Function traced) {
    paintedSinceForgetting = true;
    for (const auto& line : lines) {
        if (!line.box.intersects(area))
            continue;
        Point pen(line.box.x, roundHalfUp(line.baseline));
        for (GSList* item = line.glyphs->runs; item; item = item->next) {
            const auto& run = *static_cast<PangoGlyphItem*>(item->data);
            const double width = pango_units_to_double(pango_glyph_string_get_width(run.glyphs));
            cairo_move_to(cairo, pen.x, pen.y);
            pango_cairo_glyph_string_path(cairo, run.item->analysis.font, run.glyphs);
            if (attributeOf<PangoAttrInt>(run, PANGO_ATTR_UNDERLINE)) {
                const double thickness = std::ceil(line.box.height / 24);
                cairo_rectangle(cairo, pen.x, pen.y + 2 * thickness, width, thickness);
            }
            traced(run);
            pen.x += width;
        }
    }
}

} // namespace

TextLayout::TextLayout(const RichText& text, const TextFormat& format, double width, bool wrap) {
    for (const RichText& paragraph : paragraphsOf(text))
        addParagraph(paragraph, paragraph.runs.empty() ? format : paragraph.runs.front().format, width, wrap);
}

void TextLayout::addParagraph(const RichText& paragraph, const TextFormat& format, double width, bool wrap) {
    PangoLayout* layout = _paragraphs.emplace_back(pango_layout_new(sharedContext()), g_object_unref).get();
    pango_layout_set_font_description(layout, fontOf(format).get());
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_width(layout, wrap ? toInt(std::clamp(width, 1.0, MAX_WRAP_WIDTH) * PANGO_SCALE) : -1);
    const std::string text = paragraph.plain();
    std::vector<PathStart> pathStarts = wrap ? pathStartsOf(text) : std::vector<PathStart>{};
    setText(layout, paragraph, pathStarts);
    if (!pathStarts.empty() && shortenOverflowing(layout, pathStarts))
        setText(layout, paragraph, pathStarts);

    hold(_fonts, layout);
    const double alignment = double(*format.align) / 2;
    for (GSList* item = pango_layout_get_lines_readonly(layout); item; item = item->next) {
        auto* glyphs = static_cast<PangoLayoutLine*>(item->data);
        PangoRectangle extents;
        pango_layout_line_get_extents(glyphs, nullptr, &extents);
        const double lineWidth = pango_units_to_double(extents.width);
        const Rectangle box(std::max(0.0, (width - lineWidth) * alignment), _nextTop, lineWidth,
                            pango_units_to_double(extents.height));

        const Line& line =
            _lines.emplace_back(Line{glyphs, slice(text, glyphs->start_index, glyphs->length),
                                     _characterCount, box, box.y - pango_units_to_double(extents.y)});
        _characterCount += int(characterCount(line.text));
        _nextTop = box.bottom() + *format.leading;
    }
    ++_characterCount;
}

TextLayout::~TextLayout() {
    release(_fonts);
}

void TextLayout::forgetGlyphs() {
    release(_fonts);
    _paragraphs.clear();
    for (Line& line : _lines)
        line.glyphs = nullptr;
}

Rectangle TextLayout::bounds() const {
    double left = INFINITE;
    double width = 0;
    for (const Line& line : _lines) {
        left = std::min(left, line.box.x);
        width = std::max(width, line.box.width);
    }
    return {left, 0, width, _lines.back().box.bottom()};
}

const TextLayout::Line& TextLayout::lineAt(double y) const {
    const auto found = std::ranges::find_if(_lines, [&](const Line& line) { return y < line.box.bottom(); });
    return found == _lines.end() ? _lines.back() : *found;
}

int TextLayout::positionAt(Point point) const {
    const Line& line = lineAt(point.y);
    int index = 0;
    int trailing = 0;
    pango_layout_line_x_to_index(line.glyphs, toInt((point.x - line.box.x) * PANGO_SCALE), &index, &trailing);
    return charactersBefore(line, index) + trailing;
}

std::optional<int> TextLayout::characterAt(Point point) const {
    const Line& line = lineAt(point.y);
    if (!line.box.contains(point))
        return std::nullopt;
    int index = 0;
    pango_layout_line_x_to_index(line.glyphs, toInt((point.x - line.box.x) * PANGO_SCALE), &index, nullptr);
    return charactersBefore(line, index);
}

std::size_t TextLayout::lineOf(int position) const {
    const auto next = std::ranges::upper_bound(_lines, std::max(0, position), {}, &Line::firstCharacter);
    return std::size_t(next - _lines.begin()) - 1;
}

double TextLayout::xOf(const Line& line, int position) const {
    const auto bytes = int(firstCharacters(line.text, std::max(0, position - line.firstCharacter)).size());
    int x = 0;
    pango_layout_line_index_to_x(line.glyphs, line.glyphs->start_index + bytes, false, &x);
    return line.box.x + pango_units_to_double(x);
}

void TextLayout::paint(cairo_t* cairo, const Rectangle& area) const {
    traceRuns(cairo, _lines, area, [cairo](const PangoGlyphItem& run) {
        if (const auto* ink = attributeOf<PangoAttrColor>(run, PANGO_ATTR_FOREGROUND))
            cairo_set_source_rgb(cairo, ink->color.red / 65535.0, ink->color.green / 65535.0,
                                 ink->color.blue / 65535.0);
        cairo_fill(cairo);
    });
}

void TextLayout::trace(cairo_t* cairo, const Rectangle& area) const {
    traceRuns(cairo, _lines, area, [](const PangoGlyphItem&) {});
}

std::size_t unheldLayoutFonts(double releasedBefore) {
    return std::size_t(std::ranges::count_if(fontUses(), [releasedBefore](const auto& use) {
        return use.second.cached && use.second.layouts == 0 && use.second.released < releasedBefore;
    }));
}

void forgetUnheldFonts() {
    // The fonts of sizes that a closed window or a measure met stay, each with the extents of every letter
    // laid out in it and the font library's patterns, until the caches are emptied. That makes each size met
    // again anew (1 to 2 ms), and the sizes that layouts hold as well, the next time a layout is made in one:
    // so not before a few went unheld for a while, and a window opened again soon after it closed, or the
    // sizes that it shares with the window before it, find their fonts.
    const bool emptied =
        unheldLayoutFonts(platform::Time::uptimeMs() - UNHELD_LAYOUT_FONT_MS) >= UNHELD_LAYOUT_FONTS_KEPT;
    if (emptied)
        emptyFontCaches();
    // The fonts let go leave their drawing library's fonts to those pushed out below.
    if (!std::exchange(paintedSinceForgetting, false) && !emptied)
        return;
    // Each size of a face at each scale that text is painted at is a font of its own, which caches the outline
    // of every letter painted in it, and the drawing library keeps the last fonts dropped with their outlines
    // until as many newer ones push them out: every scale that a growing window passed through stays. As many
    // fonts of a face that draws nothing, at sizes that no text has, push them out. Fonts still held keep
    // theirs; these blank ones are found again in their place the next time, and cost a few bytes each.
    // All are held before any is dropped: each one dropped pushes out the oldest kept, so that dropping them
    // one by one pushed out the blank ones still kept, which were then made again, all of them at each sweep.
    static cairo_font_face_t* const blank = cairo_user_font_face_create();
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    std::array<cairo_scaled_font_t*, UNHELD_FONTS_KEPT> blanks;
    for (int i = 0; i < UNHELD_FONTS_KEPT; ++i) {
        cairo_matrix_t size;
        cairo_matrix_init_scale(&size, MAX_FONT_SIZE + 1 + i, MAX_FONT_SIZE + 1 + i);
        blanks[std::size_t(i)] = cairo_scaled_font_create(blank, &size, &identity, options);
    }
    for (cairo_scaled_font_t* font : blanks)
        cairo_scaled_font_destroy(font);
    cairo_font_options_destroy(options);
}

} // namespace mirel::display
