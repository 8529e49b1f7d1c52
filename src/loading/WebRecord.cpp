/*
 * Keeps a bounded log of finished requests as text. For each one, record describes the request and
 * its reply, cuts the entry and drops old ones until both limits hold. Parsed values are masked
 * member by member through masked, while JSON held as text goes through MaskedText, which checks
 * and copies it in a single pass. A text that opens like JSON but cannot be read as such is
 * replaced by the bare mask.
 */
#include "loading/WebRecord.h"

#include "foundation/Upward.h"
#include "loading/WebLoader.h"

#include <fmt/format.h>

namespace mirel::loading {
namespace {

constexpr const char* MASK = "********";
constexpr std::size_t MAX_TEXT_CHARACTERS = 4000;

/// What the record keeps at most, all its entries together, and of one entry: a reply may carry a whole
/// place, hundreds of kilobytes.
constexpr std::size_t MAX_RECORD_BYTES = 64 * 1024;
constexpr std::size_t MAX_ENTRY_BYTES = 16 * 1024;
constexpr std::string_view CUT = " [...]";

// Expects a lower-case name. The mark "key" counts only at the end, so "apikey" is secret and
// "keyboard" is not; the other marks count anywhere, as in "sessionid".
bool namesSecret(std::string_view lower) {
    return lower.ends_with("key") ||
           std::ranges::any_of(std::array{"secret", "password", "session", "auth", "receipt"},
                               [&](const char* mark) { return contains(lower, mark); });
}

/// Asked of every name in every request and reply, so a short ASCII one, as nearly all are, is lowered in
/// place rather than copied twice on the heap.
bool isSecretName(std::string_view name) {
    std::array<char, 64> lowered;
    // Longer names and those with a byte from 0x80 up take the slower way, as the buffer holds 64
    // characters and the shift by 32 lowers only A to Z.
    if (name.size() > lowered.size() || !std::ranges::all_of(name, [](char c) { return (c & 0x80) == 0; }))
        return namesSecret(toLower(validUtf8(name)));
    std::ranges::transform(name, lowered.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; });
    // Only the first name.size() characters were written; the rest of the buffer is uninitialised.
    return namesSecret({lowered.data(), name.size()});
}

/// Masks a JSON text as it stands, without reading it into values: most requests carry a snapshot of the
/// player or a place, tens of kilobytes. Everything but the masked values is copied as it was.
class MaskedText {
public:
    /// Null for a text that is no JSON.
    static std::optional<std::string> of(std::string_view text) {
        MaskedText masked(text);
        masked.space();
        if (!masked.value(0))
            return std::nullopt;
        masked.space();
        // Anything left after the one value makes the text no JSON, so "{} x" gives null.
        if (masked._at != text.size())
            return std::nullopt;
        return std::move(masked._out);
    }

private:
    /// As deep as the parser of values goes.
    static constexpr int MAX_DEPTH = 128;

    explicit MaskedText(std::string_view text) : _text(text) { _out.reserve(text.size()); }

    bool at(char expected) const { return _at < _text.size() && _text[_at] == expected; }

    void copy(std::size_t count) {
        _out.append(_text.substr(_at, count));
        _at += count;
    }

    bool take(char expected) {
        if (!at(expected))
            return false;
        copy(1);
        return true;
    }

    void space() {
        std::size_t end = _at;
        while (end < _text.size() && std::string_view(" \t\n\r").find(_text[end]) != std::string_view::npos)
            ++end;
        copy(end - _at);
    }

    // On success the value's handler has moved _at from its first character to just behind its
    // last. The outermost value has depth 0, and a value inside 128 containers is refused, which
    // bounds the recursion within one text.
    bool value(int depth) {
        if (depth >= MAX_DEPTH)
            return false;
        if (at('{'))
            return object(depth + 1);
        if (at('['))
            return array(depth + 1);
        if (at('"'))
            return text();
        return literal();
    }

    bool object(int depth) {
        copy(1);
        space();
        if (take('}'))
            return true;
        for (;;) {
            std::string name;
            if (!at('"') || !readText(name))
                return false;
            copy(_textEnd - _at);
            space();
            if (!take(':'))
                return false;
            space();
            // Even a secret value is walked in full, which checks it and finds its end; then the
            // output is cut back to here. So {"password":[1,2],"id":7} becomes
            // {"password":"********","id":7}.
            const std::size_t start = _out.size();
            if (!value(depth))
                return false;
            if (isSecretName(name)) {
                _out.resize(start);
                _out += quoted(MASK);
            }
            space();
            if (take('}'))
                return true;
            if (!take(','))
                return false;
            space();
        }
    }

    bool array(int depth) {
        copy(1);
        space();
        if (take(']'))
            return true;
        for (;;) {
            if (!value(depth))
                return false;
            space();
            if (take(']'))
                return true;
            if (!take(','))
                return false;
            space();
        }
    }

    /// Snapshots travel as JSON inside JSON, so texts are searched too.
    bool text() {
        std::string content;
        if (!readText(content))
            return false;
        // A text that opens like JSON but is none, such as "[hello", is masked whole; one that
        // does not open so is copied with its escapes untouched.
        if (!content.starts_with('{') && !content.starts_with('[')) {
            copy(_textEnd - _at);
            return true;
        }
        // Skipped rather than copied, since the masked content is quoted afresh. The nested run
        // has its own object and leaves these positions alone.
        _at = _textEnd;
        _out += quoted(of(content).value_or(MASK));
        return true;
    }

    /// Reads the quoted text at `_at` into `content`, and notes where it ends, without moving on.
    bool readText(std::string& content) {
        for (std::size_t next = _at + 1; next < _text.size();) {
            const char character = _text[next++];
            if (character == '"') {
                _textEnd = next;
                return true;
            }
            if (static_cast<unsigned char>(character) < 0x20)
                return false;
            if (character != '\\') {
                content += character;
                continue;
            }
            if (next == _text.size())
                return false;
            const char escaped = _text[next++];
            // The two lists run in parallel: n is at index 5 of the first, and index 5 of the
            // second is the line feed.
            if (const auto simple = std::string_view("\"\\/bfnrt").find(escaped);
                simple != std::string_view::npos) {
                content += "\"\\/\b\f\n\r\t"[simple];
                continue;
            }
            if (escaped != 'u' || !readCodePoint(next, content))
                return false;
        }
        return false;
    }

    // Expects next just behind the u and moves it past the digits, over both halves of a surrogate
    // pair. The character is appended as UTF-8; bad digits or a half without its partner make the
    // whole text invalid.
    bool readCodePoint(std::size_t& next, std::string& content) const {
        const auto hex = [&](std::size_t from) -> std::optional<std::uint32_t> {
            if (from + 4 > _text.size())
                return std::nullopt;
            std::uint32_t unit = 0;
            for (const char digit : _text.substr(from, 4)) {
                // The second half repeats the digits with capitals, so A is found at 26, and 26 %
                // 16 gives 10.
                const auto found = std::string_view("0123456789abcdef0123456789ABCDEF").find(digit);
                if (found == std::string_view::npos)
                    return std::nullopt;
                unit = unit * 16 + std::uint32_t(found % 16);
            }
            return unit;
        };
        auto unit = hex(next);
        if (!unit)
            return false;
        next += 4;
        std::uint32_t point = *unit;
        if (point >= 0xD800 && point < 0xDC00) {
            const auto low = _text.substr(next, 2) == "\\u" ? hex(next + 2) : std::nullopt;
            if (!low || *low < 0xDC00 || *low >= 0xE000)
                return false;
            next += 6;
            point = 0x10000 + ((point - 0xD800) << 10) + (*low - 0xDC00);
        } else if (point >= 0xDC00 && point < 0xE000) {
            return false;
        }
        // The size of the code point decides the number of bytes: 0xE9 takes two, 0xC3 with its
        // upper bits and 0xA9 with its lower six.
        if (point < 0x80) {
            content += char(point);
        } else if (point < 0x800) {
            content += char(0xC0 | point >> 6);
            content += char(0x80 | (point & 0x3F));
        } else if (point < 0x10000) {
            content += char(0xE0 | point >> 12);
            content += char(0x80 | (point >> 6 & 0x3F));
            content += char(0x80 | (point & 0x3F));
        } else {
            content += char(0xF0 | point >> 18);
            content += char(0x80 | (point >> 12 & 0x3F));
            content += char(0x80 | (point >> 6 & 0x3F));
            content += char(0x80 | (point & 0x3F));
        }
        return true;
    }

    bool literal() {
        std::size_t end = _at;
        // Gathers the characters that a number, true, false or null can hold, and judges the word
        // afterwards. At the end of the text or on any other character the word is empty, which is
        // no number, so the value fails.
        while (end < _text.size() &&
               std::string_view("+-.0123456789Eaeflnrstu").find(_text[end]) != std::string_view::npos)
            ++end;
        const std::string_view word = _text.substr(_at, end - _at);
        if (word != "true" && word != "false" && word != "null" && !isNumber(word))
            return false;
        copy(word.size());
        return true;
    }

    // Follows the JSON grammar, where 0.5 and -1e+9 are numbers but 01, 1., .5 and +1 are not.
    static bool isNumber(std::string_view word) {
        std::size_t at = word.starts_with('-') ? 1 : 0;
        const auto digits = [&] {
            const std::size_t from = at;
            while (at < word.size() && word[at] >= '0' && word[at] <= '9')
                ++at;
            return at - from;
        };
        const std::size_t whole = at;
        const std::size_t wholeDigits = digits();
        if (wholeDigits == 0 || (wholeDigits > 1 && word[whole] == '0'))
            return false;
        if (at < word.size() && word[at] == '.' && (++at, digits() == 0))
            return false;
        if (at < word.size() && (word[at] == 'e' || word[at] == 'E')) {
            ++at;
            if (at < word.size() && (word[at] == '+' || word[at] == '-'))
                ++at;
            if (digits() == 0)
                return false;
        }
        return at == word.size();
    }

    /// As the values' printer writes a text.
    static std::string quoted(std::string_view content) { return toJson(Value(std::string(content))); }

    std::string_view _text;
    std::size_t _at = 0;
    std::size_t _textEnd = 0;
    std::string _out;
};

// The counterpart of MaskedText for values already parsed. A secret name masks its member whatever
// the type, maps and lists included; other members are searched recursively, and texts that open
// like JSON are masked as JSON.
Value masked(Value value) {
    if (value.isMap()) {
        for (auto& [name, member] : value.editMembers())
            member = isSecretName(name) ? MASK : masked(std::move(member));
    } else if (value.isList()) {
        for (auto& item : value.editItems())
            item = masked(std::move(item));
    } else if (value.text().starts_with('{') || value.text().starts_with('[')) {
        return MaskedText::of(value.text()).value_or(MASK);
    }
    return value;
}

Value maskedFields(const platform::HttpFields& fields) {
    Value all = Value::map();
    for (const auto& [name, text] : fields)
        all.set(name, text);
    return masked(std::move(all));
}

platform::HttpFields parseForm(std::string_view form) {
    platform::HttpFields fields;
    // Splitting comes before decoding, so an encoded separator stays in its value: "id=a%26b&x"
    // gives id the value "a&b" and drops x, which has no equals sign.
    for (const auto& field : split(form, "&")) {
        if (contains(field, "="))
            fields.emplace_back(percentDecode(before(field, "=")), percentDecode(after(field, "=")));
    }
    return fields;
}

std::string describeRequest(const platform::HttpRequest& request) {
    auto fields = parseForm(after(request.url, "?"));
    // A body that opens with a brace becomes the single field "body", whose text is then masked as
    // JSON; other bodies are read as forms.
    const auto inBody = request.body.starts_with('{') ? platform::HttpFields{{"body", request.body}}
                                                      : parseForm(request.body);
    fields.insert(fields.end(), inBody.begin(), inBody.end());
    fields.insert(fields.end(), request.variables.begin(), request.variables.end());

    auto text = fmt::format("{} {}", request.method, before(request.url, "?"));
    const auto shown = maskedFields(fields);
    for (const auto& [name, value] : shown.members())
        text += fmt::format(" {}={}", name, value.toText());
    return text;
}

std::string describeResponse(const WebLoader& loader) {
    const auto& response = loader.response();
    if (response.error)
        return toJson(response.error->toValue());
    if (loader.type() == ResourceType::BINARY)
        return fmt::format("{} bytes", loader.bytesTotal());
    // Masked before it is shortened, as a JSON text cut at 4000 characters would no longer parse
    // and only the mask would be left.
    if (loader.type() == ResourceType::TEXT)
        return firstCharacters(masked(validUtf8(response.body)).text(), MAX_TEXT_CHARACTERS);

    // The auth key comes as a bare "result", under no telling name.
    auto reply = masked(response.data);
    if (reply["data"].isList()) {
        for (auto& entry : reply.slot("data").editItems()) {
            if (entry["result"].isText())
                entry.set("result", MASK);
        }
    }
    return toJson(reply);
}

} // namespace

void WebRecord::start(std::size_t limit) {
    if (!ENABLE_RECORDING)
        return;
    _limit = limit;
    Upward::registerDeveloperCommand(
        "weblog", Callback<std::string(const std::string&)>::unowned([] { return instance().text(); }),
        "List request and full response of web calls.");
}

void WebRecord::record(const WebLoader& loader) {
    if (_limit == 0)
        return;
    std::string entry = describeRequest(loader.request()) + "\r\n" + describeResponse(loader);
    // Room for the mark is taken off first: 16384 - 6 leaves 16378 bytes of the entry. The cut may
    // split a character, hence validUtf8.
    if (entry.size() > MAX_ENTRY_BYTES)
        entry = validUtf8(std::string_view(entry).substr(0, MAX_ENTRY_BYTES - CUT.size())) + std::string(CUT);
    _bytes += entry.size();
    _entries.push_back(std::move(entry));
    // Four entries of 16384 bytes fill the 65536 exactly; a fifth pushes out the oldest, even if
    // the limit on their number is not reached.
    while (_entries.size() > _limit || _bytes > MAX_RECORD_BYTES) {
        _bytes -= _entries.front().size();
        _entries.pop_front();
    }
}

std::string WebRecord::masked(std::string_view json) {
    return MaskedText::of(json).value_or(MASK);
}

std::string WebRecord::text() const {
    return fmt::format("{}", fmt::join(_entries, "\r\n"));
}

} // namespace mirel::loading
