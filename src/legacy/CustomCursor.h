#pragma once

#include "legacy/IDisplay.h"
#include "platform/display/Sprite.h"

namespace mirel::display {
class Bitmap;
}

namespace mirel::engine {
class UIElement;
}

namespace mirel::legacy {

class MediaArtInstance;

/// A pointer that the game draws in place of the system's: sprite art or a UI element, over the art of an
/// object that is being carried. It shows while it has art and the game runs and has the focus.
class CustomCursor : public Tracked, public IDisplay {
public:
    display::Sprite& getSprite() { return *_sprite; }

    /// Each replaces the pointer's art. A sprite id with "-1" in it stands for none.
    void addSpriteToCursor(const std::string& spriteId, int width, int height, int offsetX, int offsetY);
    void setupUIID(std::uint32_t elementId);
    /// Drops the pointer's art, but not what is carried.
    void clear();

    void addCursorObjectToCursor(const std::string& spriteId);
    void removeCursorObjectFromCursor() { remove(_carried); }

    void setGameRunning(bool running) { setCondition(_gameRunning, running); }
    void enable() { setCondition(_enabled, true); }
    void disable() { setCondition(_enabled, false); }

    void setDirty(bool shape = false) override;

private:
    struct Picture {
        std::shared_ptr<MediaArtInstance> art;
        std::shared_ptr<display::Bitmap> bitmap;
    };

    void onCreated() override;

    Picture makePicture(const std::string& spriteId);
    static void remove(std::optional<Picture>& picture);
    void setCondition(bool& condition, bool holds);
    void refresh();
    void followPointer();

    std::shared_ptr<display::Sprite> _sprite = create<display::Sprite>();
    std::optional<Picture> _spriteCursor;
    Point _spriteSize;
    std::shared_ptr<engine::UIElement> _uiCursor;
    std::optional<Picture> _carried;
    bool _gameRunning = false;
    bool _enabled = true;
    bool _focused = true;
};

} // namespace mirel::legacy
