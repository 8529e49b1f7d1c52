#pragma once

#include "model/content/StringList.h"

namespace mirel::game {

/// A row of the table "Languages": a language that the player may choose. Its uid is the locale's code.
class LocaleType : public model::BaseItem {
public:
    static constexpr char DEFAULT_FILE[] = "strings_en_US.json";
    static constexpr char DEFAULT_UID[] = "en_US";

    const model::ColumnTable& columns() const override;

    /// The flag; empty for a row without one.
    std::string getIconURN() const;

    std::string icon;
    const model::StringValue* title = nullptr;
    double sortOrder = 0;
    std::string dataFile = DEFAULT_FILE;
};

/// The table "Languages".
class LocalizationCodec : public model::Codec<LocaleType> {
public:
    /// The row of `code`, or else the English one, or else a new empty row.
    LocaleType& getLocalizationType(std::string_view code);
};

} // namespace mirel::game
