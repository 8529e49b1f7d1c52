#pragma once

#include "game/module/market/MarketItem.h"

namespace mirel::game {

using MarketRows = std::vector<const MarketItemType*>;

/// Puts the highest `sortOrder` first, and leaves out what the content's reveal gate still hides.
MarketRows arrangeMarketRows(MarketRows rows);
/// -1 when no row has the uid.
int indexOfMarketRow(const MarketRows& rows, std::string_view uid);

/// The pool of the market's cards.
class MarketGestureItemFactory : public ui::PooledItemFactory<const MarketItemType*, MarketItem> {
public:
    void setData(MarketRows rows) override { PooledItemFactory::setData(arrangeMarketRows(std::move(rows))); }

    /// Where a card's details show while the pointer is over it; none by default.
    Weak<display::MovieClip> toolTip;

private:
    std::shared_ptr<MarketItem> makeItem() override { return create<MarketItem>(); }
    void fill(MarketItem& card, const MarketItemType* const& row) override;
};

/// The market's row of cards.
class MarketGestureCarousel : public ui::GestureCarousel {
public:
    void init(display::Sprite& footprint) { setup(footprint, _factory); }
    void applySet(MarketRows rows);
    int getIndexByID(std::string_view uid) const { return indexOfMarketRow(_factory->data(), uid); }
    /// The tooltip waits unseen until the pointer is over a card.
    void setToolTip(display::MovieClip* toolTip);

private:
    std::shared_ptr<MarketGestureItemFactory> _factory = std::make_shared<MarketGestureItemFactory>();
};

} // namespace mirel::game
