#pragma once

#include "base/Instances.h"
#include "system/ui/IModule.h"

#include <string_view>

namespace mirel::display {
class DisplayObject;
}

namespace mirel::game {

/// A module that takes over a button of the top bar which shows only while the player is in the home place of
/// their own world, and there only while `available` says so. It looks again whenever the player travels.
class HomeButtonModule : public Tracked, public ui::ISkinnable {
public:
    void setSkin(display::DisplayObject& skin) override;

protected:
    /// From `setup`: asks for the button of that name, and follows the world, the place and the content.
    void takeOverButton(std::string_view name);
    /// What the button needs besides the player being at home.
    virtual bool available() const { return true; }
    /// Each time the button is shown: what a tap on it does, and what it tells under the pointer.
    virtual void onShown(display::DisplayObject& button) = 0;

private:
    void updateButton();

    Weak<display::DisplayObject> _button;
};

} // namespace mirel::game
