#pragma once

#include "platform/display/Sprite.h"
#include "system/ui/IWindow.h"

namespace mirel::game {

/// What the player owns.
// TODO: all of it.
class InventoryWindow : public Tracked, public ui::IWindow {
public:
    explicit InventoryWindow(const std::string& /*gotoUid*/) {}

    void doOpen() override {}
    void doClose() override {}
    std::shared_ptr<display::DisplayObject> getSprite() override { return _container; }

private:
    std::shared_ptr<display::Sprite> _container = create<display::Sprite>();
};

} // namespace mirel::game
