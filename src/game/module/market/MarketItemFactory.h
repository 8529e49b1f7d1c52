#pragma once

#include "game/module/market/MarketGestureCarousel.h"
#include "system/ui/carousel/Carousel.h"

namespace mirel::game {

/// Makes market cards for a paged carousel.
class MarketItemFactory : public Tracked, public ui::IItemRenderFactory {
public:
    void setDataProvider(MarketRows rows) { _rows = arrangeMarketRows(std::move(rows)); }

    int itemAmount() const override { return static_cast<int>(_rows.size()); }
    std::shared_ptr<display::DisplayObject> create(int index) override;
    void destroy(display::DisplayObject& skin) override;

    int getIndexByID(std::string_view uid) const { return indexOfMarketRow(_rows, uid); }
    const MarketItemType& getItemByIndex(int index) const { return *_rows.at(index); }

    /// Where a card's details show while the pointer is over it; none by default.
    Weak<display::MovieClip> toolTip;

protected:
    virtual std::shared_ptr<MarketItem> makeCard() const { return mirel::create<MarketItem>(); }

    MarketRows _rows;

private:
    std::vector<std::shared_ptr<MarketItem>> _cards;
};

} // namespace mirel::game
