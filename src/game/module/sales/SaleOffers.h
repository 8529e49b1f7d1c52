#pragma once

#include "model/content/MarketItemType.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

/// What a running sale offers in the market. A sale's offer is a market row of its own, with its own price
/// and contents (and, in a phone's store, its own product), that names the `zone_name` of its sales in
/// `saleZone` and the usual row that it stands in for in `saleOf`. While such a sale has time left the offer
/// is listed in place of that row; otherwise it is not listed at all. A purchase buys the row that the card
/// showed, so the player pays and gets what its card said, however the sale stands when the purchase is paid
/// out.
namespace mirel::game::sales {

/// The zone of the sale that has time left; empty when none has.
std::string runningZone();

/// Whether the row is a sale's offer, listed only while its sale runs.
inline bool isOffer(const MarketItemType& row) {
    return !row.saleZone.empty();
}

/// Drops from `rows` the offers of sales that do not run, and the usual rows for which an offer of the
/// running sale is among `rows`. A usual row whose offer is missing (a store that does not sell the offer's
/// product) stays, so that the player can still buy it.
template <class Row>
void keepOffered(std::vector<Row*>& rows) {
    const std::string zone = runningZone();
    std::set<std::string, std::less<>> replaced;
    for (const MarketItemType* row : rows) {
        if (!zone.empty() && row->saleZone == zone && !row->saleOf.empty())
            replaced.insert(row->saleOf);
    }
    std::erase_if(rows, [&](const MarketItemType* row) {
        return isOffer(*row) ? zone.empty() || row->saleZone != zone : replaced.contains(row->uid);
    });
}

/// The offer of the running sale that is sold in place of the row `uid`; null when none is.
const MarketItemType* runningOfferFor(std::string_view uid);

/// The usual row that an offer stands in for; null for another row, or when the content lacks it.
const MarketItemType* usualRowOf(const MarketItemType& offer);

/// How much less the offer costs than its usual row, in whole percent, halves up. None when the two are not
/// alike enough to tell (other contents, or prices in other currencies) or the offer is not cheaper.
std::optional<int> discountPercent(const MarketItemType& offer, const MarketItemType& usual);

} // namespace mirel::game::sales
