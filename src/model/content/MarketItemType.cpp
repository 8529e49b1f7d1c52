/*
 * Adds the shop's columns to those of PlayerScalarItemType. All write directly to members except
 * "cost", which goes through setCost so that the row also records that a price was given.
 */
#include "model/content/MarketItemType.h"

#include "model/content/Buildable.h"
#include "model/content/ColumnTable.h"

namespace mirel::game {

const model::ColumnTable& MarketItemType::columns() const {
    static const model::ColumnTable table{
        PlayerScalarItemType::columns(),
        {
            {"requirement", &MarketItemType::requirement},
            {"sortOrder", &MarketItemType::sortOrder},
            {"revealRequirements", &MarketItemType::revealRequirements},
            {"revealDate", &MarketItemType::revealDate},
            {"expirationDate", &MarketItemType::expirationDate},
            {"itemNumber", &MarketItemType::itemNumber},
            {"requirementUnlockCost", &MarketItemType::requirementUnlockCost},
            {"cost", &MarketItemType::setCost},
            {"limits", &MarketItemType::limits},
            {"locations", &MarketItemType::locations},
            {"premiumPrice", &MarketItemType::premiumPrice},
            {"amount", &MarketItemType::amount},
            {"saleZone", &MarketItemType::saleZone},
            {"saleOf", &MarketItemType::saleOf},
        }};
    return table;
}

// Sets the flag even for an empty price, which is what tells a free item from one without a price.
// Code that assigns `cost` directly must set `hasCost` itself. Nothing here clears the flag again.
void MarketItemType::setCost(Strings price) {
    cost = std::move(price);
    hasCost = true;
}

} // namespace mirel::game
