/*
 * Supplies the market's pooled cards with rows: a new set is sorted and filtered by the factory,
 * then the carousel is reset to show it. Card indices therefore refer to the arranged order, not
 * to the one passed in.
 */
#include "game/module/market/MarketGestureCarousel.h"

#include "game/module/market/MarketToolTips.h"
#include "hud/Shortcuts.h"
#include "model/Model.h"
#include "platform/display/Display.h"

namespace mirel::game {

MarketRows arrangeMarketRows(MarketRows rows) {
    // Stable, so rows of equal sortOrder keep their given order: 1, 3, 3 becomes 3, 3, 1.
    std::ranges::stable_sort(rows, std::greater(), &MarketItemType::sortOrder);
    if (hud::constantText("REVEALGATE_MARKET_ITEMS") == "true") {
        const auto isUnmet = [](const std::string& entry) { return !model::player().has(entry).result; };
        // A single unmet reveal requirement hides the row; a row without any stays.
        std::erase_if(rows,
                      [&](const auto* row) { return std::ranges::any_of(row->revealRequirements, isUnmet); });
    }
    return rows;
}

int indexOfMarketRow(const MarketRows& rows, std::string_view uid) {
    const auto found = std::ranges::find(rows, uid, &MarketItemType::uid);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

void MarketGestureItemFactory::fill(MarketItem& card, const MarketItemType* const& row) {
    // Cards are reused, so the tooltip is registered again with the uid of each new row.
    card.setData(*row);
    if (toolTip)
        MarketToolTips::instance().registerCard(*card.sprite(), row->uid, *toolTip);
}

void MarketGestureCarousel::setToolTip(display::MovieClip* toolTip) {
    _factory->toolTip = toolTip;
    // The list of tabs shows no card, and so nothing for the tooltip to tell of.
    if (toolTip)
        toolTip->setAlpha(0);
}

void MarketGestureCarousel::applySet(MarketRows rows) {
    _factory->setData(std::move(rows));
    resetData();
}

} // namespace mirel::game
