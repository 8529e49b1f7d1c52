/*
 * Draws the game's own pointer as a sprite that follows the mouse, and hides the system's pointer
 * while it does. The pointer's art is either a picture or a UI element, and setting one first
 * clears the other; the carried object is a separate layer beneath. Changes to the pointer's art
 * and to the running, enabled and focus flags end in `refresh`, which works out afresh whether the
 * pointer is active and sets visibility and mouse listeners to match.
 */
#include "legacy/CustomCursor.h"

#include "engine/Command.h"
#include "engine/ui/UILayer.h"
#include "foundation/Log.h"
#include "legacy/Art.h"
#include "legacy/MediaArtInstance.h"
#include "platform/Application.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"

#include <fmt/format.h>

namespace mirel::legacy {

void CustomCursor::onCreated() {
    using platform::Application;

    // The sprite lies right under the mouse, so it would otherwise take the events meant for what
    // is below it.
    _sprite->setMouseEnabled(false);
    _sprite->setMouseChildren(false);
    auto& application = Application::instance();
    application.addEventListener(Application::ACTIVATE, this, [this] { setCondition(_focused, true); });
    application.addEventListener(Application::DEACTIVATE, this, [this] { setCondition(_focused, false); });
}

void CustomCursor::addSpriteToCursor(const std::string& spriteId, int width, int height, int offsetX,
                                     int offsetY) {
    // Clearing comes before the test for "-1", so such an id leaves no pointer art behind.
    clear();
    if (contains(spriteId, "-1"))
        return;

    _spriteSize = Point(width, height);
    _spriteCursor = makePicture(spriteId);
    _spriteCursor->bitmap->setPosition(offsetX, offsetY);
    _sprite->addChild(_spriteCursor->bitmap);
    refresh();
}

void CustomCursor::setupUIID(std::uint32_t elementId) {
    // The old art goes even when the new element turns out to be unknown.
    clear();
    auto* element = engine::Command::instance().uiLayer().getUIElement(elementId);
    if (!element || element->disposed())
        return Log::error(fmt::format("Unknown UI for cursor {}", elementId));

    _uiCursor = element->shared<engine::UIElement>();
    element->setAttachType(engine::UIElement::AT_CURSOR);
    // The element moves from its owner to the cursor sprite, so the owner has to let go of it
    // first.
    if (auto* owner = element->owner())
        owner->unregisterChild(*element);
    _sprite->addChild(element);
    refresh();
}

void CustomCursor::clear() {
    remove(_spriteCursor);
    // The member is emptied before the element is disposed, and the local pointer keeps the
    // element alive until then.
    if (const auto element = std::exchange(_uiCursor, nullptr)) {
        _sprite->removeChild(element);
        element->dispose();
    }
    refresh();
}

// Needs no `refresh`, because a carried object does not make the pointer active by itself.
void CustomCursor::addCursorObjectToCursor(const std::string& spriteId) {
    if (_carried && _carried->art->artIndex() == spriteId)
        return;

    remove(_carried);
    _carried = makePicture(spriteId);
    const Art& art = *_carried->art->src();
    // The offset is in fractions of the drawn size: with a `scaleX` of 2 and an offset of -0.5,
    // the picture moves left by one `TILE_SIZE`.
    _carried->bitmap->setPosition(art.scaleX * Art::TILE_SIZE * art.originMode.offset.x,
                                  art.scaleY * Art::TILE_SIZE * art.originMode.offset.y);
    _carried->bitmap->setBitmapData(_carried->art->bitmapdata());
    // Index 0 puts it behind the pointer's art.
    _sprite->addChildAt(_carried->bitmap, 0);
}

CustomCursor::Picture CustomCursor::makePicture(const std::string& spriteId) {
    Picture picture{create<MediaArtInstance>(this), create<display::Bitmap>()};
    picture.art->setArtIndex(spriteId);
    return picture;
}

void CustomCursor::remove(std::optional<Picture>& picture) {
    if (!picture)
        return;
    picture->art->destroy();
    picture->bitmap->removeFromParent();
    picture.reset();
}

void CustomCursor::setDirty(bool) {
    if (_spriteCursor) {
        _spriteCursor->bitmap->setBitmapData(_spriteCursor->art->bitmapdata());
        // The size is set again after the bitmap data, so that new art is fitted to the size that
        // was asked for.
        _spriteCursor->bitmap->setSize(_spriteSize.x, _spriteSize.y);
    }
    if (_carried)
        _carried->bitmap->setBitmapData(_carried->art->bitmapdata());
}

void CustomCursor::setCondition(bool& condition, bool holds) {
    condition = holds;
    refresh();
}

void CustomCursor::refresh() {
    using display::MouseEvent;

    auto* stage = display::Stage::existing();
    const bool active =
        (_spriteCursor || _uiCursor) && _gameRunning && _enabled && _focused && _sprite->stage();
    _sprite->setVisible(active);
    if (!stage)
        return;

    stage->setCursorVisible(!active);
    // Old listeners go first, so repeated calls do not add them twice.
    stage->removeEventListeners(this);
    if (active) {
        // Input is taken in at the start of the frame that draws it, so a move never waits for a redraw.
        for (const auto type : {MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_DOWN})
            stage->addEventListener(type, this, &CustomCursor::followPointer);
        // Places the sprite at once instead of leaving it at its old spot until the mouse moves.
        followPointer();
    }
}

void CustomCursor::followPointer() {
    _sprite->setPosition(display::Stage::instance().mousePosition());
}

} // namespace mirel::legacy
