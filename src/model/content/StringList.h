#pragma once

#include "model/content/Codec.h"

#include <concepts>
#include <utility>

namespace mirel::model {

/// What one "[token]" of a text stands for.
struct Token {
    Token(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
    Token(std::string name, double number);

    std::string name;
    std::string value;
};

/// A text shown to the player: a row of the table "Strings". It is kept as HTML.
class StringValue : public BaseItem {
public:
    const ColumnTable& columns() const override;
    /// Forgets the female variant, or that of the last language would outlive a change to one that has none.
    void onListed() override { _genderString.clear(); }

    void setString(std::string_view text);
    /// The variant for a female player.
    void setGenderString(std::string_view text);

    /// The text with the player's name filled in; "NO VALUE" when the content gave none.
    std::string toString() const;
    /// The text with every "[token]" expanded: `format({{"count", 3}, {"item", label->toString()}})`.
    /// Values are HTML and may hold tokens themselves, except that of "playerName", which is taken literally.
    std::string format(const std::vector<Token>& data) const;
    /// The text as it stands, tokens included.
    const std::string& format() const;
    std::string toNonHTMLString() const;

    /// False for a text that reads "NO VALUE".
    bool hasValue() const;

private:
    std::string prepare(std::string_view text);
    void logIfMissing() const;

    std::string _string = "NO VALUE";
    std::string _genderString;
    bool _hasPlayerName = false;
};

/// The one empty text that text fields start out as. Compare by address to learn whether content set one.
extern const StringValue* const NO_VALUE;

/// The table "Strings". Its uids are compared without regard to case.
class StringList : public Codec<StringValue> {
public:
    StringValue& getItem(std::string_view uid) override;
    BaseItem* findItem(std::string_view uid) const override;

    StringValue& getString(std::string_view uid) { return getItem(uid); }
};

} // namespace mirel::model
