#pragma once

#include "base/Instances.h"
#include "system/ui/IModule.h"

namespace mirel::display {
class DisplayObject;
}

namespace mirel::game {

/// Takes over the top bar's `newspaper_btn`, which opens the village gazette, the notice "NOTICE_NEWSPAPER".
/// The button shows only while the content has that notice and the player is in the home place of their own
/// world.
class NewspaperModule : public Tracked, public ui::ISkinnable, public Singleton<NewspaperModule> {
public:
    static constexpr const char* BUTTON = "newspaper_btn";
    static constexpr const char* NOTICE = "NOTICE_NEWSPAPER";
    static constexpr const char* TOOLTIP = "NEWSPAPER_TT";

    void setup() override;
    void setSkin(display::DisplayObject& skin) override;

    /// Does nothing while the guided tutorial leads.
    void open();

private:
    void updateButton();

    Weak<display::DisplayObject> _button;
};

} // namespace mirel::game
