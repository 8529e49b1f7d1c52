/*
 * Binds the language columns and finds a language by its locale code, falling back to English.
 */
#include "model/content/LocaleType.h"

#include "model/content/ColumnTable.h"

namespace mirel::game {

const model::ColumnTable& LocaleType::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"icon", &LocaleType::icon},
                                              {"title", &LocaleType::title},
                                              {"sortOrder", &LocaleType::sortOrder},
                                              {"dataFile", &LocaleType::dataFile},
                                          }};
    return table;
}

std::string LocaleType::getIconURN() const {
    return icon.empty() ? std::string() : model::iconUri(icon);
}

LocaleType& LocalizationCodec::getLocalizationType(std::string_view code) {
    // `contains` has to come first, since `getItem` makes a row for an unknown code. With "en_US"
    // loaded and "xx_XX" not, "xx_XX" gives the English row and adds none.
    if (!contains(code) && contains(LocaleType::DEFAULT_UID))
        return getItem(LocaleType::DEFAULT_UID);
    return getItem(code);
}

} // namespace mirel::game
