#pragma once

#include "model/content/PlayerScalarItemType.h"

namespace mirel::game {

class BuildableLimit;

/// The row of anything the player can buy: a buildable, a consumable or a store product.
class MarketItemType : public model::PlayerScalarItemType {
public:
    const model::ColumnTable& columns() const override;

    void setCost(Strings price);

    /// What unlocks the card.
    Strings requirement;
    int sortOrder = 0;
    /// What it takes for the card to be listed at all.
    Strings revealRequirements;
    /// Year, month, day, hour, minute and second at five hours behind UTC. Empty: from the start.
    std::vector<double> revealDate;
    /// As `revealDate`. Empty: never.
    std::vector<double> expirationDate;
    /// The stock of a limited sale.
    std::uint32_t itemNumber = 0;
    /// The price of waiving `requirement`.
    Strings requirementUnlockCost;
    Strings cost;
    /// An empty `cost` makes an item free only when the content gives it; without one it is not for sale.
    bool hasCost = false;
    std::vector<BuildableLimit*> limits;
    /// The places where it is offered. Empty: all of them.
    Strings locations;
    /// Above 0 for what is bought with real money.
    double premiumPrice = 0;
    /// The units that one purchase delivers.
    std::uint32_t amount = 1;
    /// For a sale's offer: the `zone_name` of the sales that offer it. It is listed only while such a sale
    /// runs, and then in place of the row `saleOf`. Empty for every other row.
    std::string saleZone;
    /// The uid of the usual row that the offer stands in for, whose price its card shows struck out.
    std::string saleOf;
};

} // namespace mirel::game
