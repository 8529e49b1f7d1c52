#pragma once

#include "platform/display/Sprite.h"

namespace mirel::game {

/// The HUD's quest menu.
// TODO: all of it.
class NewQuestContainerView : public Tracked {
public:
    const std::shared_ptr<display::Sprite>& container() const { return _container; }
    display::DisplayObject* questList() const { return nullptr; }
    display::DisplayObject* menuButton() const { return nullptr; }
    void forceShowQuestIndicators() {}

private:
    std::shared_ptr<display::Sprite> _container = create<display::Sprite>();
};

} // namespace mirel::game
