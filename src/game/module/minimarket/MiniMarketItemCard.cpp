/*
 * Draws one entry of an order on a card, keeps it in step with what the player holds, and sells
 * what is missing. setData parses the entry and forces a first draw through update, which later
 * redraws only when the held amount has changed. The factory supplies pooled cards to the
 * carousel, which lays out an order's costs in a row. The info popup shows the same progress for a
 * single item and follows the player's changes by itself.
 */
#include "game/module/minimarket/MiniMarketItemCard.h"

#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/module/gifts/GiftsModule.h"
#include "game/module/minimarket/MiniMarketModule.h"
#include "hud/Shortcuts.h"
#include "model/Model.h"
#include "model/content/MarketItemType.h"
#include "platform/display/Display.h"
#include "shell/PurchaseCommands.h"

namespace mirel::game {

using namespace display;

void MiniMarketItemCard::setData(std::string_view entry, bool isReward) {
    _entry = shop::Amount(entry);
    _isReward = isReward;
    // Forgetting the last amount makes update() below redraw even when a refilled card's new item
    // is held in the same quantity as the old one.
    _shownAmount.reset();
    if (!model::Model::instance().playerScalarCodec().contains(_entry.uid))
        Log::error("MinimMarketItemCard: Looking for item " + _entry.uid + " that does not exist", true);

    // Only art with an info_btn gets the tap, but the whole card takes it. The callback reads
    // _entry when tapped, so a refilled card opens its current item.
    if (_sprite->find("info_btn")) {
        shop::setTap(
            _sprite.get(), this,
            {this, [this] { MiniMarketModule::instance().openItemMoreInfo(_entry.uid, _entry.count); }});
    }
    update();
}

void MiniMarketItemCard::update() {
    if (_shownAmount == _entry.owned())
        return;
    _shownAmount = _entry.owned();
    // The frame is chosen before the texts and buttons are filled in, as those are looked up in
    // the art on show. A reward is never complete, so it takes "_AVAILABLE".
    if (const char* frame = isComplete() ? "_FILLED" : "_AVAILABLE"; _sprite->hasLabel(frame))
        _sprite->gotoAndStop(frame);
    Utilities::setDynamicText(*_sprite);
    shop::showPrice(_sprite.get(), {_entry.toString()});
    showQuantity();
    showOffers();
}

void MiniMarketItemCard::reset() {
    shop::setTap(_sprite.get(), this);
}

bool MiniMarketItemCard::isPurchasable() const {
    const auto* item = shop::findMarketItem(_entry.uid);
    return !isComplete() && item && !item->cost.empty();
}

void MiniMarketItemCard::showQuantity() {
    const std::string count = toText(_entry.count);
    // For a count of 5, a reward reads "5" and a complete cost "5/5", even when the player holds
    // 8.
    _sprite->setChildHtml("quantity_txt", _isReward      ? count
                                          : isComplete() ? count + "/" + count
                                                         : _entry.progress());
    _sprite->setChildVisible("quantity_txt",
                             !isComplete() ||
                                 hud::constantText("SHOW_QUANTITY_UPON_BUILDING_UPGRADE_COMPLETE") == "true");
}

void MiniMarketItemCard::showOffers() {
    _sprite->setChildVisible("STRING_Btn_BuyFor", isPurchasable());
    shop::offerButton(_sprite->findClip("buy_btn"), this,
                      isPurchasable() ? Callback<>(this, &MiniMarketItemCard::buy) : nullptr);
    // isPurchasable() has found the market item and its cost, so the lookup below can be
    // dereferenced.
    if (isPurchasable()) {
        MovieClip* price = _sprite->findClip("buy_btn.cost");
        shop::showPrice(price ? price : _sprite->findClip("buy_btn.cost1"),
                        shop::findMarketItem(_entry.uid)->cost);
    }

    const bool canAsk = !isComplete() && GiftsModule::instance().giftsCodec().hasGiftForScalar(_entry.uid);
    shop::offerButton(_sprite->findClip("askFriends_btn"), this,
                      canAsk ? Callback<>(this, [this] { shop::askFriendsFor(_entry.uid); }) : nullptr);
}

/// The button comes back once the purchase has arrived.
void MiniMarketItemCard::buy() {
    // Only a purchase that goes through withdraws the button; a refused one leaves it for another
    // try.
    if (shell::GeneralPurchaseCommand::execute(_entry.uid, shop::findMarketItem(_entry.uid)->cost))
        shop::offerButton(_sprite->findClip("buy_btn"), this);
}

std::shared_ptr<MiniMarketItemCard> MiniMarketGestureItemFactory::makeItem() {
    return create<MiniMarketItemCard>(hud::requireSkin(_market.itemArtClass));
}

void MiniMarketGestureItemFactory::fill(MiniMarketItemCard& card, const std::string& entry) {
    card.setData(entry);
    card.getItemCardSprite().setName(shop::Amount(entry).uid);
}

void MiniMarketGestureCarousel::init(Sprite& footprint, const MiniMarketItemType& order,
                                     const MiniMarketType& market) {
    const auto factory = std::make_shared<MiniMarketGestureItemFactory>(market);
    factory->setData(order.cost);
    setup(footprint, factory);
}

void MiniMarketPopupInfo::_init() {
    BasePopupInfo::_init();
    showProgress();
    model::player().addEventListener(Event::CHANGE, this, &MiniMarketPopupInfo::showProgress);
    shop::offerButton(_skin->findClip("goto_btn"), this,
                      _psItem->notEnoughGoto.empty() ? nullptr
                                                     : Callback<>(this, [this] { _onGotoClicked(); }));
}

void MiniMarketPopupInfo::_handleClose() {
    MiniMarketModule::instance().closeItemMoreInfo();
}

void MiniMarketPopupInfo::showProgress() {
    _skin->setChildHtml("requirements_txt", _required.progress());
}

} // namespace mirel::game
