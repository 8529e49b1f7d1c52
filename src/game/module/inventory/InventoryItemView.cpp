/*
 * Fills the card of one held item and runs the list that holds such cards. setTab takes a tab's
 * items from the player's data, drops the used-up ones and passes the rest to the factory behind
 * the cards. A tap ends in use(), which leaves the work to InventoryModule. When an item is named,
 * the list moves to it and puts up the tutorial's pointer, which stays until hidePointer is
 * called.
 */
#include "game/module/inventory/InventoryItemView.h"

#include "foundation/Utilities.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/inventory/InventoryModule.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/Buildable.h"
#include "model/player/PlaceModel.h"
#include "platform/display/Display.h"

namespace mirel::game {

using namespace display;

void InventoryItemView::onCreated() {
    _setItemSprite(hud::requireSkin("InventoryItem_mc"));
}

void InventoryItemView::setData(const model::PlayerItem& item) {
    _type = item.type;
    const auto* row = dynamic_cast<const MarketItemType*>(_type);
    // A type without a list of places, or with an empty one, belongs everywhere. With places A and
    // B listed, a player in C gets the disabled card.
    const bool belongsElsewhere =
        row && !row->locations.empty() &&
        !contains(row->locations, model::Model::instance().placeModel().currentPlace());
    // Cards are reused, so both branches set the frame; otherwise a card last shown as disabled
    // would stay so for its next item.
    if (belongsElsewhere)
        _sprite->gotoAndStop("_DISABLED");
    else
        _sprite->gotoAndStop(1);

    _sprite->setName(_type->uid);
    shop::showName(_sprite->findText("txt_title.label_txt"), _type->label->toString());
    _sprite->setChildHtml("quantity_txt", shop::quantityText(_type->uid));
    _sprite->setChildVisible("inventory_info", belongsElsewhere);
    hud::UIHelper::setFittedText(_sprite->findText("inventory_info.details_txt"),
                                 belongsElsewhere ? hud::textOf("inventoryDisableText")
                                                  : _type->desc->toString());
    Utilities::setDynamicText(*_sprite, true);
    _picture.show(_sprite->findClip("image"), _type->getIconURN());

    const Callback<> onUse(this, &InventoryItemView::use);
    shop::setTap(_sprite->find("info_btn"), this,
                 {this, [this] { shop::toggleVisible(_sprite->find("inventory_info")); }});
    shop::offerButton(_sprite->findClip("use_btn"), this,
                      dynamic_cast<const Buildable*>(_type) ? onUse : nullptr);
    if (auto* hitArea = _sprite->find("hit_area")) {
        hitArea->setAlpha(0);
        shop::setTap(hitArea, this, onUse);
    }
}

void InventoryItemView::reset() {
    for (const char* button : {"info_btn", "use_btn", "hit_area"})
        shop::setTap(_sprite->find(button), this);
}

void InventoryItemView::use() {
    // The taps go first, so that a second tap on this card cannot use the item twice.
    reset();
    InventoryModule::instance().useItem(_type->uid);
}

void InventoryGestureCarousel::setTab(const std::string& tag, const std::string& itemUid) {
    if (tag.empty())
        return;
    auto items =
        tag == BUILDING ? model::player().getListBySubClass<Buildable>() : model::player().getListByTag(tag);
    // This must come before the search below, because the position found there is used as the
    // card's index. With 0 ropes, 3 lamps and 1 bell, the bell is at index 1, not 2.
    std::erase_if(items, [](const model::PlayerItem& item) { return item.quantity == 0; });
    applySet(items);

    const auto found =
        std::ranges::find_if(items, [&](const auto& item) { return item.type->uid == itemUid; });
    if (found != items.end())
        pointAt(static_cast<int>(found - items.begin()));
}

// Takes its own copy of the list, so setTab can still search its items after this call.
void InventoryGestureCarousel::applySet(std::vector<model::PlayerItem> items) {
    _factory->setData(std::move(items));
    resetData();
}

void InventoryGestureCarousel::pointAt(int index) {
    gotoIndex(index);
    auto* tutorial = shop::tutorial();
    // The card is asked for after the scroll, as only one on screen can be pointed at.
    if (auto* card = getItemOnScreenByIndex(index); card && tutorial) {
        tutorial->showPointer(card->getSprite());
        tutorial->setPointerRotation(90);
        _isPointing = true;
    }
}

void InventoryGestureCarousel::hidePointer() {
    // The flag is set only by pointAt, so a pointer that other code put up is left alone, and a
    // second call does nothing.
    if (std::exchange(_isPointing, false)) {
        shop::tutorial()->hidePointer();
        shop::tutorial()->setPointerRotation(0);
    }
}

} // namespace mirel::game
