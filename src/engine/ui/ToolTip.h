#pragma once

#include "base/Instances.h"
#include "platform/display/Sprite.h"

namespace mirel::engine {

/// The topmost layer, which shows one tooltip at a time.
// TODO: show and place views.
class ToolTip : public Tracked, public Singleton<ToolTip> {
public:
    display::Sprite& sprite() { return *_sprite; }

private:
    std::shared_ptr<display::Sprite> _sprite = create<display::Sprite>();
};

} // namespace mirel::engine
