/*
 * Prepares the texts shown to the player as they are loaded and fills in their tokens when they
 * are read. The setters convert punctuation to HTML entities and note whether the player's name is
 * needed; the readers then choose the variant for the player and expand it. Lookups in the table
 * ignore case and give a row even for an unknown uid.
 */
#include "model/content/StringList.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "foundation/Log.h"
#include "foundation/TemplateEval.h"
#include "model/Model.h"
#include "model/content/ColumnTable.h"

#include <algorithm>

namespace mirel::model {

namespace {

// Must equal the initial `_string` in the header. It has no hyphen or quote, so prepare() leaves
// it unchanged and hasValue() can still recognise it.
constexpr std::string_view MISSING_TEXT = "NO VALUE";
constexpr std::string_view EN_DASH = "&#8211;";
constexpr std::string_view OPENING_QUOTE = "&#8220;";
constexpr std::string_view CLOSING_QUOTE = "&#8221;";
constexpr const char* PLAYER_NAME_TOKEN = "playerName";

const StringValue emptyText;

/// Players choose their own names, so a name must read neither as markup nor as a token.
std::string asLiteral(std::string_view name) {
    // Escaping comes first, or it would spoil the ampersands of the bracket entities. "[Bo]"
    // becomes "&#91;Bo&#93;".
    return replaceAll(replaceAll(escapeHtml(name), "[", "&#91;"), "]", "&#93;");
}

} // namespace

// An address constant, so it is valid even while other files' static objects are being
// initialised.
const StringValue* const NO_VALUE = &emptyText;

Token::Token(std::string name, double number) : Token(std::move(name), toText(number)) {}

const ColumnTable& StringValue::columns() const {
    static const ColumnTable table{BaseItem::columns(),
                                   {
                                       {"string", &StringValue::setString},
                                       {"genderString", &StringValue::setGenderString},
                                   }};
    return table;
}

void StringValue::setString(std::string_view text) {
    _string = prepare(text);
}

void StringValue::setGenderString(std::string_view text) {
    _genderString = prepare(text);
}

std::string StringValue::toString() const {
    logIfMissing();
    if (_hasPlayerName)
        return format({{PLAYER_NAME_TOKEN, Model::instance().playerData().getName()}});
    return format();
}

std::string StringValue::format(const std::vector<Token>& data) const {
    return TemplateEval("[", "]").eval(format(), [&](const std::string& name) -> std::string {
        // If a name is given twice, the first entry wins.
        const auto token = std::ranges::find(data, name, &Token::name);
        if (token == data.end()) {
            Log::warn(fmt::format("String {} was not given any data to resolve {}", uid, name));
            return "???";
        }
        return name == PLAYER_NAME_TOKEN ? asLiteral(token->value) : token->value;
    });
}

const std::string& StringValue::format() const {
    // Decided at each call, so a changed scalar shows at once. An empty variant falls back to the
    // main text.
    const bool useVariant =
        !_genderString.empty() && Model::instance().playerData().getScalar(PlayerData::FEMALE_SCALAR) > 0;
    return useVariant ? _genderString : _string;
}

std::string StringValue::toNonHTMLString() const {
    if (_hasPlayerName) {
        const auto name = Model::instance().playerData().getName();
        // An empty name would leave nothing to search for, so it skips the replacement.
        return name.empty() ? toString() : replaceAll(toString(), asLiteral(name), name);
    }
    logIfMissing();
    return replaceAll(replaceAll(replaceAll(format(), EN_DASH, "-"), OPENING_QUOTE, "\""), CLOSING_QUOTE,
                      "\"");
}

bool StringValue::hasValue() const {
    return format() != MISSING_TEXT;
}

std::string StringValue::prepare(std::string_view text) {
    // One flag serves both variants and is never reset, as either may be shown.
    _hasPlayerName = _hasPlayerName || contains(text, "[playerName]");

    std::string html;
    html.reserve(text.size());
    bool inQuotes = false;
    for (const char character : text) {
        if (character == '-') {
            html += EN_DASH;
        } else if (character == '"') {
            // Quotes alternate between opening and closing, starting afresh with each text.
            html += inQuotes ? CLOSING_QUOTE : OPENING_QUOTE;
            inQuotes = !inQuotes;
        } else {
            html += character;
        }
    }
    return html;
}

void StringValue::logIfMissing() const {
    // The shared empty text has no uid and so is never reported.
    if (!uid.empty() && !hasValue())
        Log::info("no value in STRING table for " + uid);
}

StringValue& StringList::getItem(std::string_view uid) {
    const auto key = toLower(uid);
    // The qualified call avoids this class's own findItem(), which would lower the case a second
    // time.
    if (auto* row = BaseCodec::findItem(key))
        return static_cast<StringValue&>(*row);
    return addEmptyRow(key);
}

BaseItem* StringList::findItem(std::string_view uid) const {
    return BaseCodec::findItem(toLower(uid));
}

} // namespace mirel::model
