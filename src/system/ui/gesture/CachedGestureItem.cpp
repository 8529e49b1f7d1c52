/*
 * Keeps an item's skin inside a container that stays the same when the skin is replaced. Stage
 * events are heard on the container, so the hooks for subclasses go on working after a swap.
 */
#include "system/ui/gesture/CachedGestureItem.h"

#include "platform/display/Display.h"

namespace mirel::ui {

using namespace display;

CachedGestureItem::CachedGestureItem() : _containerSprite(create<Sprite>()) {
    _containerSprite->addEventListener(DisplayEvent::ADDED_TO_STAGE, this, &CachedGestureItem::_addedToStage);
    _containerSprite->addEventListener(DisplayEvent::REMOVED_FROM_STAGE, this,
                                       &CachedGestureItem::_removedFromStage);
}

void CachedGestureItem::enable() {
    // mouseEnabled covers only the container itself, so the skin inside needs the second switch.
    _containerSprite->setMouseEnabled(true);
    _containerSprite->setMouseChildren(true);
}

void CachedGestureItem::disable() {
    _containerSprite->setMouseEnabled(false);
    _containerSprite->setMouseChildren(false);
}

void CachedGestureItem::destroy() {
    expire();
    _containerSprite->removeChildren();
    _sprite = nullptr;
}

void CachedGestureItem::_setItemSprite(std::shared_ptr<MovieClip> skin) {
    _containerSprite->removeChild(_sprite);
    _sprite = std::move(skin);
    _containerSprite->addChild(_sprite);
}

} // namespace mirel::ui
