#pragma once

#include "base/Instances.h"
#include "system/ui/IModule.h"

namespace mirel::display {
class DisplayObject;
}

namespace mirel::game {

/// Takes over the top bar's town button, which opens the player's statistics. The button shows only while the
/// player is in the home place of their own world.
class StatsModule : public Tracked, public ui::ISkinnable, public Singleton<StatsModule> {
public:
    static constexpr const char* BUTTON = "info_btn";

    void setup() override;
    void setSkin(display::DisplayObject& skin) override;

    void openWindow();

private:
    void updateButton();

    Weak<display::DisplayObject> _button;
};

} // namespace mirel::game
