/*
 * Builds a card for each row the carousel asks for and hands out just its skin, while the list
 * here keeps the card alive until the carousel gives that skin back.
 */
#include "game/module/market/MarketItemFactory.h"

#include "game/module/market/MarketToolTips.h"
#include "platform/display/Display.h"

namespace mirel::game {

using namespace display;

std::shared_ptr<DisplayObject> MarketItemFactory::create(int index) {
    const auto card = _cards.emplace_back(makeCard());
    const MarketItemType& row = getItemByIndex(index);
    card->setData(row);

    const auto skin = card->sprite();
    skin->removeFromParent();
    skin->once(DisplayEvent::ADDED_TO_STAGE, card.get(), &MarketItem::decideIfIShouldHighlightStuff);
    if (toolTip)
        MarketToolTips::instance().registerCard(*skin, row.uid, *toolTip);
    return skin;
}

void MarketItemFactory::destroy(DisplayObject& skin) {
    const auto found =
        std::ranges::find_if(_cards, [&](const auto& card) { return card->sprite().get() == &skin; });
    if (found == _cards.end())
        return;
    (*found)->reset();
    // Handed over before the erase, which drops the list's own share and makes `found` invalid.
    releaseAtFrameEnd(*found);
    _cards.erase(found);
}

} // namespace mirel::game
