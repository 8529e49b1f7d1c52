/*
 * Finds the market row that the running sale sells in place of a usual one, and the way back from
 * an offer to its usual row, by matching saleZone and saleOf in the player scalar table. That
 * table yields rows of a broader type, so results are cast, and a row that is not a market item
 * counts as no match. discountPercent compares such a pair.
 */
#include "game/module/sales/SaleOffers.h"

#include "base/Numbers.h"
#include "game/module/market/Shop.h"
#include "model/Model.h"
#include "model/player/PlayerSaleModel.h"

namespace mirel::game::sales {

std::string runningZone() {
    const auto& sale = model::Model::instance().saleModel();
    const auto zone = sale.hasTimeLeft() ? sale.getSaleZone() : std::nullopt;
    return zone.value_or("");
}

const MarketItemType* runningOfferFor(std::string_view uid) {
    const std::string zone = runningZone();
    // Ordinary rows have an empty saleZone, so an empty zone must not reach the search, where it
    // would equal theirs.
    if (zone.empty())
        return nullptr;
    return dynamic_cast<const MarketItemType*>(
        model::Model::instance().playerScalarCodec().findIf([&](const model::PlayerScalarItemType& row) {
            const auto* offer = dynamic_cast<const MarketItemType*>(&row);
            return offer && offer->saleZone == zone && offer->saleOf == uid;
        }));
}

const MarketItemType* usualRowOf(const MarketItemType& offer) {
    if (offer.saleOf.empty())
        return nullptr;
    return dynamic_cast<const MarketItemType*>(
        model::Model::instance().playerScalarCodec().find(offer.saleOf));
}

std::optional<int> discountPercent(const MarketItemType& offer, const MarketItemType& usual) {
    if (offer.reward != usual.reward || offer.amount != usual.amount)
        return std::nullopt;
    double paid = 0;
    double usually = 0;
    // Premium prices are compared only when both rows have one; a premium price on one side alone
    // gives no discount.
    if (offer.premiumPrice > 0 && usual.premiumPrice > 0) {
        paid = offer.premiumPrice;
        usually = usual.premiumPrice;
    } else if (offer.premiumPrice > 0 || usual.premiumPrice > 0 || offer.cost.empty() || usual.cost.empty()) {
        return std::nullopt;
    } else {
        const shop::Amount price(offer.cost.front());
        const shop::Amount usualPrice(usual.cost.front());
        if (price.uid != usualPrice.uid)
            return std::nullopt;
        paid = price.count;
        usually = usualPrice.count;
    }
    if (!(usually > 0) || !(paid < usually))
        return std::nullopt;
    // A price of 75 against 100 gives 25. One of 999 against 1000 gives 0.1, which rounds to 0 and
    // so counts as no discount.
    const int percent = toInt(roundHalfUp(100 * (1 - paid / usually)));
    return percent > 0 ? std::optional(percent) : std::nullopt;
}

} // namespace mirel::game::sales
