/*
 * Describes an offer and the items in it as two kinds of row, and turns an item's icon name into
 * an address. The offer points to its items' rows: title, icon and reward are read from each item,
 * while the price and the override belong to the offer.
 */
#include "model/content/RewardSelectionType.h"

#include "foundation/Log.h"
#include "model/content/ColumnTable.h"

namespace mirel::game {

const model::ColumnTable& RewardSelectionItemType::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"icon", &RewardSelectionItemType::icon},
                                              {"title", &RewardSelectionItemType::title},
                                              {"reward", &RewardSelectionItemType::reward},
                                          }};
    return table;
}

std::string RewardSelectionItemType::getIconURN() const {
    // Caught before iconUri(), so the caller gets an empty string to test for instead of an
    // address built from no name. Each call on such a row logs again.
    if (icon.empty()) {
        Log::error("null icon for RewardSelectionItem : " + uid);
        return {};
    }
    return model::iconUri(icon);
}

const model::ColumnTable& RewardSelectionType::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"art", &RewardSelectionType::art},
                                              {"title", &RewardSelectionType::title},
                                              {"items", &RewardSelectionType::items},
                                              {"cost", &RewardSelectionType::cost},
                                              {"rewardOverride", &RewardSelectionType::rewardOverride},
                                          }};
    return table;
}

} // namespace mirel::game
