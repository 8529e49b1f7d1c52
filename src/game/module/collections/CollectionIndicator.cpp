/*
 * Fades a collection's toast in, holds it for a moment, then fades it out and takes it off the
 * screen. Each stage starts the next by callback: onCreated starts the first fade, linger runs
 * when it ends, and leave runs when the second one does. Both fades share one mutator and one
 * sprite, so update needs the sprite that onCreated fetches.
 */
#include "game/module/collections/CollectionIndicator.h"

#include "base/Instances.h"
#include "foundation/Clock.h"
#include "game/module/inventory/InventoryModule.h"
#include "hud/Shortcuts.h"
#include "model/Model.h"
#include "platform/display/Display.h"
#include "system/sound/SoundConst.h"
#include "system/ui/UseArtPopulateList.h"

#include <fmt/format.h>

namespace mirel::game {

using namespace display;

namespace {

constexpr std::size_t TOAST_SLOTS = 5;
constexpr Millis TOAST_FADE{600};
constexpr Millis TOAST_STAY{2000};

} // namespace

CollectionIndicator::CollectionIndicator(std::string_view collectionUid)
    : _collection(model::Model::instance().collectionCodex().getCollectionType(collectionUid)) {}

void CollectionIndicator::onCreated() {
    _sprite = hud::requireSkin("CollectionIndicator_mc");
    _sprite->setBlendMode(BlendMode::LAYER);
    update();
    _sprite->setAlpha(0.1);
    fadeTo(1, {this, &CollectionIndicator::linger});
}

void CollectionIndicator::update() {
    _sprite->setChildHtml("collectionName_txt", _collection.label->toString());
    std::vector<MovieClip*> slots;
    for (std::size_t index = 0; index < TOAST_SLOTS; ++index)
        slots.push_back(slot(index));
    create<ui::UseArtPopulateList>(_collection.getInventoryList(), slots)->greyOutZeros();
}

// An item third in the collection's list gives item3_mc. One that the list lacks gives the first
// slot.
MovieClip* CollectionIndicator::getDooberTarget(std::string_view itemUid) const {
    const auto found = std::ranges::find(_collection.items, itemUid);
    return slot(found == _collection.items.end() ? 0 : found - _collection.items.begin());
}

MovieClip* CollectionIndicator::slot(std::size_t index) const {
    return _sprite->findClip(fmt::format("item{}_mc", index + 1));
}

void CollectionIndicator::fadeTo(double alpha, Callback<> onEnd) {
    _fade.setup({_sprite.get(), &DisplayObject::alpha, &DisplayObject::setAlpha}, Mutator::LINEAR, alpha,
                TOAST_FADE, false, std::move(onEnd));
}

void CollectionIndicator::linger() {
    hud::playSound(sound::SoundConst::COLLECTION_ITEM_COLLECTED);
    Clock::schedule({this, [this] { fadeTo(0, {this, &CollectionIndicator::leave}); }}, TOAST_STAY);
}

// The module may already show a newer toast, so its pointer is cleared only while it still points
// here. This runs inside a callback of the object's own _fade, so the reference goes to
// releaseAtFrameEnd instead of being dropped on the spot.
void CollectionIndicator::leave() {
    _sprite->removeFromParent();
    if (auto& shown = InventoryModule::instance().colInd; shown.get() == this)
        releaseAtFrameEnd(std::exchange(shown, nullptr));
}

} // namespace mirel::game
