#pragma once

#include "foundation/Mutator.h"
#include "platform/display/MovieClip.h"

namespace mirel::hud {

/// A pop-out menu of buttons for music, sound, quality, full screen and zoom, on clips that others own. It
/// works for as long as it lives; make it with `create`.
class SettingsButtonsSetup : public Tracked {
public:
    /// The sliding clip rests at `anchorY`, and is open at `anchorY + offsetY`.
    SettingsButtonsSetup(display::MovieClip& toggleButton, display::MovieClip& buttonsContainer,
                         display::DisplayObject& slidingClip, int anchorY, int offsetY, int slideMs);

    /// The scale that the zoom buttons and the wheel give the world's indicators. All menus share it.
    static double currentZoom();
    /// Counts from the next slide.
    void updateAnchor(int y) { _anchorY = y; }

private:
    /// Takes "On" or "Off": the state that the button has just flipped to.
    using Action = Callback<void(const std::string&)>;

    void onCreated() override;
    void hookSwitches();
    void hookZoom();
    display::MovieClip* hook(const std::string& name, const std::string& toolTip, Action action);
    void restoreQuality(display::MovieClip& button);
    void onReleased(display::MovieClip& button, const Action& action);
    void onWheel(display::MouseEvent& event);
    void toggleMenu();

    Weak<display::MovieClip> _toggleButton;
    Weak<display::MovieClip> _buttons;
    Weak<display::DisplayObject> _slidingClip;
    int _anchorY;
    int _offsetY;
    Millis _slideTime;
    bool _isOpen = false;
    Mutator _slide;
};

/// The same menu as a bar of the HUD, in the skin "SystemBar_mc".
class SystemButtons : public Tracked {
public:
    static double currentZoom() { return SettingsButtonsSetup::currentZoom(); }

    const std::shared_ptr<display::MovieClip>& sprite() const { return _sprite; }
    void place(int x, int y);
    /// Shows the sound manager's switches on the bar's own `music_btn` and `sound_btn`.
    void updateSoundButtons();

private:
    void onCreated() override;

    std::shared_ptr<display::MovieClip> _sprite;
    std::shared_ptr<SettingsButtonsSetup> _menu;
};

} // namespace mirel::hud
