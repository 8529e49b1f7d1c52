/*
 * Fills the card of a collection, sells its missing items in one purchase, and orders the cards in
 * the carousel. The carousel scores and sorts the collections and hands them to its factory;
 * setData then draws a card, slot by slot, and decides whether the buy button works. The price is
 * worked out from the player's current holdings whenever it is needed and is never stored on the
 * card.
 */
#include "game/module/collections/CollectionItemView.h"

#include "core/CommandCallManager.h"
#include "foundation/Utilities.h"
#include "game/module/inventory/InventoryModule.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/Consumable.h"
#include "platform/display/Display.h"

#include <cmath>
#include <fmt/format.h>

namespace mirel::game {

using namespace display;

// Bills one of each item the player lacks: with three of five held, the bill gets two entries. A
// single missing item that the codec doesn't know voids the whole price, so a collection is never
// sold in part.
std::optional<shop::Amount> CollectionItemView::priceOfMissing(const CollectionType& collection) {
    shop::Bill bill;
    for (const std::string& uid : collection.items) {
        if (model::player().has(uid).result)
            continue;
        const Consumable* item = model::Model::instance().consumableCodec().find(uid);
        if (!item)
            return std::nullopt;
        bill.add(*item, 1);
    }
    return bill.total();
}

void CollectionItemView::onCreated() {
    _setItemSprite(hud::requireSkin("CollectionItem_mc"));
    Utilities::setDynamicText(*_sprite, true);
}

MovieClip& CollectionItemView::slot(std::size_t index) const {
    return _sprite->require<MovieClip>(fmt::format("ingredient{}", index + 1));
}

void CollectionItemView::setData(const CollectionType* collection) {
    _collection = collection;
    _sprite->setName(collection->uid);
    hud::UIHelper::setFittedText(_sprite->findText("collectionName_txt"), collection->label->toString(), 50);
    for (std::size_t index = 0; index < SLOTS; ++index)
        showItem(index);

    const auto price = priceOfMissing(*collection);
    shop::offerButton(_sprite->findClip("buy_btn"), this,
                      price ? Callback<>(this, &CollectionItemView::buyMissing) : nullptr);
    if (price)
        shop::showPrice(_sprite->findClip("buy_btn.cost"), {price->toString()});

    const Consumable* reward = collection->rewardDisplayed;
    _sprite->setChildVisible("endCollection_mc", reward != nullptr);
    if (reward) {
        hud::UIHelper::setFittedText(_sprite->findText("endCollection_mc.Item_txt"),
                                     reward->label->toString());
        _rewardIcon.show(_sprite->findClip("endCollection_mc.icon_mc"), reward->getIconURN());
    }
}

// An empty or unknown uid hides the slot and leaves the rest of it unfilled.
void CollectionItemView::showItem(std::size_t index) {
    MovieClip& clip = slot(index);
    const std::string& uid = pieceAt(_collection->items, index);
    const auto* item = uid.empty() ? nullptr : model::Model::instance().playerScalarCodec().find(uid);
    clip.setVisible(item != nullptr);
    if (!item)
        return;

    const bool isHeld = model::player().getScalar(uid) > 0;
    // The uid is captured by value, because the tap comes long after this call has returned.
    const Callback<> showInfo(this, [uid] { InventoryModule::instance().openCollectionItemInfo(uid); });
    shop::showName(clip.findText("Item_txt"), item->label->toString(), 40);
    clip.setChildVisible("check_mc", isHeld);
    // An item already held shows the check mark and gets no info handler.
    shop::offerButton(clip.findClip("info_btn"), this, isHeld ? nullptr : showInfo);
    _icons[index].show(clip.findClip("icon_mc"), item->getIconURN());
}

void CollectionItemView::reset() {
    for (std::size_t index = 0; index < SLOTS; ++index)
        shop::setTap(slot(index).find("info_btn"), this);
}

// Holdings may have changed since setData drew the card, so the price is taken afresh before the
// check that the player can afford it.
void CollectionItemView::buyMissing() {
    const auto price = priceOfMissing(*_collection);
    if (!price || !shop::affords({price->toString()}))
        return;
    shell::playerCommand("player.purchasecollection")->addAuthKey().param("scalar", _collection->uid).call();
    // The button loses its handler once the command is sent, so a second tap doesn't buy again.
    // The next setData decides anew whether to offer it.
    shop::offerButton(_sprite->findClip("buy_btn"), this);
}

void CollectionGestureCarousel::setTab(std::string_view tag) {
    if (tag != COLLECTIONS)
        return;
    // This is a copy of the list, so the sort below leaves the codex's own order alone.
    auto collections = model::Model::instance().collectionCodex().getItems();
    for (CollectionType* collection : collections)
        collection->updateSortScore();
    // One without items has no score, and goes last.
    std::ranges::stable_sort(collections, std::greater(), [](const CollectionType* collection) {
        // NaN compares false with everything, which would break the ordering that the sort relies
        // on. The sort is stable, so equal scores keep the codex's order.
        return std::isnan(collection->sortScore) ? -INFINITE : collection->sortScore;
    });
    applySet(std::move(collections));
}

void CollectionGestureCarousel::applySet(std::vector<CollectionType*> collections) {
    _factory->setData(std::move(collections));
    resetData();
}

void CollectionPopupInfo::_init() {
    BasePopupInfo::_init();
    shop::offerButton(_skin->findClip("goto_btn"), this,
                      _psItem->notEnoughGoto.empty() ? nullptr
                                                     : Callback<>(this, [this] { _onGotoClicked(); }));
}

// Closing goes through the module, as opening did in showItem.
void CollectionPopupInfo::_handleClose() {
    InventoryModule::instance().closeCollectionItemInfo();
}

} // namespace mirel::game
