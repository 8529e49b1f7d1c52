/*
 * Ties the column names of a player's scalar to its members and turns its picture names into
 * addresses. The parsers look up a heading in columns() and store the cell through the entry
 * found, either straight into a field or through a setter. Picture names are put in lower case
 * when stored, so the getters only have to check for an empty name before they call iconUri.
 */
#include "model/content/PlayerScalarItemType.h"

#include "base/Text.h"
#include "foundation/Log.h"
#include "model/content/ColumnTable.h"

namespace mirel::model {

const ColumnTable& PlayerScalarItemType::columns() const {
    // Built on the first call and shared by the rows, which works because the entries are pointers
    // to members and not to one row's fields. The base call is qualified to get round virtual
    // dispatch; a plain columns() would enter this function again.
    static const ColumnTable table{BaseItem::columns(),
                                   {
                                       {"bag", &PlayerScalarItemType::bag},
                                       {"defaultAmount", &PlayerScalarItemType::defaultAmount},
                                       {"source", &PlayerScalarItemType::source},
                                       {"notEnough", &PlayerScalarItemType::notEnough},
                                       {"notEnoughTitle", &PlayerScalarItemType::notEnoughTitle},
                                       {"notEnoughDesc", &PlayerScalarItemType::notEnoughDesc},
                                       {"notEnoughFlytext", &PlayerScalarItemType::notEnoughFlytext},
                                       {"notEnoughOrderBy", &PlayerScalarItemType::notEnoughOrderBy},
                                       {"notEnoughViral", &PlayerScalarItemType::notEnoughViral},
                                       {"notEnoughGoto", &PlayerScalarItemType::notEnoughGoto},
                                       {"flex", &PlayerScalarItemType::flex},
                                       {"invMax", &PlayerScalarItemType::invMax},
                                       {"regenRate", &PlayerScalarItemType::regenRate},
                                       {"maxScalar", &PlayerScalarItemType::maxScalar},
                                       {"lastTimeScalar", &PlayerScalarItemType::lastTimeScalar},
                                       {"order", &PlayerScalarItemType::_order},
                                       {"icon", &PlayerScalarItemType::setIcon},
                                       {"notEnoughImage", &PlayerScalarItemType::setNotEnoughImage},
                                       {"label", &PlayerScalarItemType::label},
                                       {"desc", &PlayerScalarItemType::desc},
                                       {"reward", &PlayerScalarItemType::reward},
                                       {"invMaxModifiers", &PlayerScalarItemType::invMaxModifiers},
                                   }};
    return table;
}

// The "icon" column goes through here instead of to `_icon`, so a patch that says `Coin.PNG` ends
// up with `coin.png`.
void PlayerScalarItemType::setIcon(std::string_view fileName) {
    _icon = toLower(fileName);
}

void PlayerScalarItemType::setNotEnoughImage(std::string_view fileName) {
    _notEnoughImage = toLower(fileName);
}

std::string PlayerScalarItemType::getIconURN() const {
    // Stops before iconUri, which would otherwise be asked for a picture without a name. The error
    // is logged on each call, not once per row.
    if (_icon.empty()) {
        Log::error("null iconURL for PlayerScalarItem : " + uid);
        return {};
    }
    return iconUri(_icon);
}

std::string PlayerScalarItemType::getNotEnoughImageURN() const {
    // Only a warning, unlike a missing icon; callers have to expect an empty result from both.
    if (_notEnoughImage.empty()) {
        Log::warn("null _not_enough_image_url for PlayerScalarItem : " + uid);
        return {};
    }
    return iconUri(_notEnoughImage);
}

} // namespace mirel::model
