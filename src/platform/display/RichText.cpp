/*
 * Turns a small subset of HTML, or plain text, into runs of formatted UTF-8 text. Parsing is one
 * forward pass that alternates between writing the text before a tag and applying that tag to a
 * stack of open formats, whose top styles whatever is written next. All text ends up in `append`,
 * which normalises line breaks and joins neighbours of equal format. Tags are found before
 * entities are decoded, so "&lt;b&gt;" yields visible text and not a tag.
 */
#include "platform/display/RichText.h"

#include "base/Numbers.h"
#include "base/OrderedMap.h"

#include <cctype>
#include <cmath>

namespace mirel::display {
namespace {

constexpr auto NOWHERE = std::string_view::npos;

/// "" when the name is no entity's.
std::string entityText(std::string_view name) {
    constexpr std::pair<std::string_view, std::string_view> ENTITIES[] = {
        {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\u00A0"}};
    for (const auto& [entity, text] : ENTITIES) {
        if (entity == name)
            return std::string(text);
    }
    if (!name.starts_with('#'))
        return "";
    const double code = name.starts_with("#x") ? parseInt(name.substr(2), 16) : parseInt(name.substr(1), 10);
    // The range test also rejects NaN, since comparisons with it are false.
    return code >= 1 && code <= 0x10FFFF ? fromCodePoints(std::u32string(1, char32_t(code))) : "";
}

std::string decodeEntities(std::string_view text) {
    // The window counts "&" and ";", so "&#x10FFFF;" just fits; a stray "&" does not search the
    // whole text.
    constexpr std::size_t LONGEST_ENTITY = 10;
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t length = text[i] == '&' ? text.substr(i, LONGEST_ENTITY).find(';') : NOWHERE;
        const std::string entity = length == NOWHERE ? "" : entityText(text.substr(i + 1, length - 1));
        decoded += entity.empty() ? text.substr(i, 1) : entity;
        // For "&amp;" `length` is 4, which lands on the ";" and the loop's increment passes it.
        // Decoded text is not scanned again: "&amp;lt;" gives "&lt;".
        i += entity.empty() ? 0 : length;
    }
    return decoded;
}

struct Tag {
    /// From what stands between the angle brackets.
    explicit Tag(std::string_view text) : closes(text.starts_with('/')) {
        text.remove_prefix(closes);
        name = toLower(takeUntil(text, " \t\r\n/"));
        // Each round consumes an "=", so the loop ends. An unclosed quote takes the rest of the
        // tag as its value.
        while (text.find('=') != NOWHERE) {
            const std::string key = toLower(trimmed(takeUntil(text, "=")));
            text = trimmed(text);
            const std::string_view quote = text.starts_with('"') ? "\"" : text.starts_with('\'') ? "'" : "";
            text.remove_prefix(quote.size());
            attributes.set(key, decodeEntities(takeUntil(text, quote.empty() ? " " : quote)));
        }
    }

    // Returns what precedes the first stop character and drops both from `text`. With no stop it
    // takes everything, and `min` keeps the removal within bounds.
    static std::string_view takeUntil(std::string_view& text, std::string_view stops) {
        const std::string_view taken = text.substr(0, text.find_first_of(stops));
        text.remove_prefix(std::min(text.size(), taken.size() + 1));
        return taken;
    }

    // Works on a copy of the enclosing format, so nested tags inherit from it. Attributes count on
    // any tag name.
    TextFormat appliedTo(TextFormat format) const {
        if (name == "b" || name == "strong")
            format.bold = true;
        if (name == "i" || name == "em")
            format.italic = true;
        if (name == "u")
            format.underline = true;
        for (const auto& [key, value] : attributes)
            applyAttribute(format, key, value);
        return format;
    }

    // A signed size is relative: "+2" inside size 12 gives 14, "-2" gives 10. This reads the
    // inherited size, so the base format must hold one.
    static void applyAttribute(TextFormat& format, const std::string& key, const std::string& value) {
        const double number = parseFloat(value);
        if (key == "href")
            format.url = value;
        else if (key == "face")
            format.font = value;
        else if (key == "color")
            format.color = toUint(parseInt(value.substr(value.starts_with('#')), 16)) & 0xFFFFFF;
        else if (key == "align")
            format.align = textAlignNamed(toLower(value));
        else if (key == "size" && std::isfinite(number))
            format.size = value.starts_with('+') || value.starts_with('-') ? *format.size + number : number;
    }

    bool closes;
    std::string name;
    OrderedMap<std::string> attributes;
};

class HtmlReader {
public:
    explicit HtmlReader(const TextFormat& base) : _open{{"", base}} {}

    RichText read(std::string_view html) {
        for (std::size_t start = findTag(html); start != NOWHERE; start = findTag(html)) {
            const std::size_t end = html.find('>', start);
            // A tag that never closes stays in `html` and is written as text after the loop.
            if (end == NOWHERE)
                break;
            write(html.substr(0, start));
            apply(Tag(html.substr(start + 1, end - start - 1)));
            html.remove_prefix(end + 1);
        }
        write(html);
        return std::move(_text);
    }

private:
    struct OpenTag {
        std::string name;
        TextFormat format;
    };

    static std::size_t findTag(std::string_view html) {
        for (std::size_t i = 0; i + 1 < html.size(); ++i) {
            if (html[i] == '<' &&
                (html[i + 1] == '/' || std::isalpha(static_cast<unsigned char>(html[i + 1]))))
                return i;
        }
        return NOWHERE;
    }

    /// A paragraph's break is written only once something follows it, so none trails the text.
    void write(std::string_view text) {
        // Returning before the exchange keeps a pending break across adjacent tags:
        // "<p>a</p><p>b</p>" gives "a\nb".
        if (text.empty())
            return;
        if (std::exchange(_breakPending, false))
            _text.append("\n", _open.back().format);
        _text.append(decodeEntities(text), _open.back().format);
    }

    void apply(const Tag& tag) {
        // Returns before the push, so a line break never sits on the stack.
        if (tag.name == "br")
            return write("\n");
        // Opening and closing tags both request a break, but not at the start or right after a
        // newline.
        if (tag.name == "p")
            _breakPending |= !_text.runs.empty() && !_text.runs.back().text.ends_with('\n');

        if (!tag.closes)
            return _open.push_back({tag.name, tag.appliedTo(_open.back().format)});
        // Closing a tag also drops those left open inside it: "</b>" after "<b><i>" ends both. A
        // closing tag without a match changes nothing.
        for (std::size_t depth = _open.size() - 1; depth > 0; --depth) {
            if (_open[depth].name == tag.name)
                return _open.resize(depth);
        }
    }

    // The bottom entry holds the base format and is never removed, so `back()` is always valid.
    std::vector<OpenTag> _open;
    RichText _text;
    bool _breakPending = false;
};

} // namespace

RichText RichText::fromHtml(std::string_view html, const TextFormat& base) {
    return HtmlReader(base).read(html);
}

RichText RichText::fromPlain(std::string_view text, const TextFormat& format) {
    RichText result;
    result.append(text, format);
    return result;
}

void RichText::append(std::string_view text, const TextFormat& format) {
    if (text.empty())
        return;
    if (runs.empty() || runs.back().format != format)
        runs.push_back({"", format});
    // "\r\n" must go first, or each would become two newlines.
    runs.back().text += replaceAll(replaceAll(validUtf8(text), "\r\n", "\n"), "\r", "\n");
}

std::string RichText::plain() const {
    std::string text;
    for (const Run& run : runs)
        text += run.text;
    return text;
}

} // namespace mirel::display
