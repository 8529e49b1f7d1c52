#pragma once

#include "platform/display/Sprite.h"

namespace mirel::legacy {

/// A pointer that the game draws itself.
// TODO: show art or a UI element in place of the system's pointer.
class CustomCursor : public Tracked {
public:
    display::Sprite& getSprite() { return *_sprite; }
    void setGameRunning(bool /*running*/) {}
    void addSpriteToCursor(const std::string&, int, int, int, int) {}
    void setupUIID(std::uint32_t) {}
    void clear() { _sprite->removeChildren(); }

private:
    std::shared_ptr<display::Sprite> _sprite = create<display::Sprite>();
};

} // namespace mirel::legacy
