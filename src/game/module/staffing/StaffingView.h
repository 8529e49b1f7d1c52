#pragma once

#include "platform/display/Sprite.h"
#include "system/ui/IWindow.h"

namespace mirel::game {

/// The window in which friends are hired for a building.
// TODO: all of it.
class StaffingView : public Tracked, public ui::IWindow {
public:
    void init(const std::string& /*objectId*/, const std::string& /*staffingUid*/,
              const std::string& /*staff*/) {}

    void doOpen() override {}
    void doClose() override {}
    std::shared_ptr<display::DisplayObject> getSprite() override { return _container; }

private:
    std::shared_ptr<display::Sprite> _container = create<display::Sprite>();
};

} // namespace mirel::game
