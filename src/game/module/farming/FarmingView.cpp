/*
 * Fills the crop window with a carousel of cards; a click on one hands the plot and the crop to
 * the swap command. The view asks for its skin when it is created, and the building waits until
 * takeSkin receives it. The factory gathers and sorts the crops, and makes the cards for the
 * carousel.
 */
#include "game/module/farming/FarmingView.h"

#include "foundation/Utilities.h"
#include "game/module/farming/FarmingModule.h"
#include "game/module/market/MarketItemFactory.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "model/Model.h"
#include "model/content/Buildable.h"
#include "model/content/CoreCodecs.h"
#include "platform/display/MovieClip.h"
#include "shell/CommandMediator.h"
#include "system/ui/UIRegistry.h"
#include "system/ui/carousel/SlidingTransition.h"

namespace mirel::game {

namespace {

constexpr double PAGING_SPEED = 2000;

/// A market card that sows its crop instead of selling it.
class FarmingItem : public MarketItem {
    void _handleItemPurchase() override {
        // Both ids go into the list before the window closes, because closing may destroy this
        // card.
        Value::List arguments{FarmingModule::instance().currentlySelectedPlotId, _data->uid};
        hud::HUD::instance().closeWindow();
        shell::CommandMediator::instance().runCommand(FarmingModule::SWAP_CROP_COMMAND, std::move(arguments));
    }
};

/// Lists the crops from the lowest `sortOrder` up, unlike the market.
class FarmingItemFactory : public MarketItemFactory {
public:
    FarmingItemFactory() {
        const auto crops = model::Model::instance().buildableCodec().getListByTag("@CROP");
        _rows.assign(crops.begin(), crops.end());
        // The sort is stable, so crops of equal order stay as the codec lists them: a, b, c with
        // orders 2, 1, 2 become b, a, c.
        std::ranges::stable_sort(_rows, {}, &MarketItemType::sortOrder);
    }

private:
    // This override is what puts sowing cards in the place of the market's own.
    std::shared_ptr<MarketItem> makeCard() const override { return mirel::create<FarmingItem>(); }
};

} // namespace

void FarmingView::onCreated() {
    ui::UIRegistry::instance().autoRetryGetSkin("Farming_mc", {this, &FarmingView::takeSkin});
}

void FarmingView::takeSkin(const std::shared_ptr<display::DisplayObject>& skin) {
    _sprite = hud::asClip(skin);
    _hookUpButtons();
    Utilities::setDynamicText(*_sprite, true);

    const auto factory = create<FarmingItemFactory>();
    factory->toolTip = _sprite->findClip("toolTip");
    // A skin without a tooltip is accepted; one that has it starts with it transparent.
    if (factory->toolTip)
        factory->toolTip->setAlpha(0);

    auto& pages = _sprite->require<display::MovieClip>("marketCarousel_mc");
    _carousel.setupAuto(pages, factory, true);
    _paging.hookupUI(pages, _carousel);
    _carousel.setTransition(create<ui::SlidingTransition>(PAGING_SPEED));
}

std::shared_ptr<display::DisplayObject> FarmingView::getSprite() {
    return _sprite;
}

} // namespace mirel::game
