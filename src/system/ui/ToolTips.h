#pragma once

#include "base/Instances.h"
#include "platform/display/Sprite.h"

namespace mirel::ui {

/// Shows a short text beside the pointer while it rests on a registered object.
// TODO: all of it.
class ToolTips : public Singleton<ToolTips> {
public:
    static void registerToolTip(display::DisplayObject& /*target*/, std::string /*key*/) {}
    const std::shared_ptr<display::Sprite>& sprite() const { return _sprite; }
    void killToolTip() {}

private:
    std::shared_ptr<display::Sprite> _sprite = create<display::Sprite>();
};

} // namespace mirel::ui
