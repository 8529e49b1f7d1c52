#pragma once

#include "base/Instances.h"
#include "foundation/Clock.h"
#include "game/module/pvp/PvPmodel.h"
#include "system/ui/ToolTips.h"

namespace mirel::display {
class DisplayObject;
}

namespace mirel::game {

/// Contests between players. It owns the HUD's "PVP" button, with the actions left and a tooltip that counts
/// down to the next one, and turns the page's "pvp_addTarget" and "pvp_setDetails" into the model that the
/// window shows. The outside decides who may be fought and how a contest ends.
class PVPModule : public Tracked,
                  public ui::ISkinnable,
                  public ui::IHookableToToolTips,
                  public Singleton<PVPModule> {
public:
    /// The HUD's child that the module takes over.
    static constexpr const char* BUTTON = "PVP";
    static constexpr const char* TOOLTIP = "HUD_PVP_TOOLTIP";
    /// The page's function that tells when the last action came back, in epoch seconds.
    static constexpr const char* ACTION_TIME_FUNCTION = "pvp_setActionTime";
    static constexpr const char* LAST_TIME = "PVP_ACTION_LAST_TIME";

    /// The one model, shared with the window.
    static PvPmodel& pvp() { return instance()._pvp; }

    void setup() override;
    void setSkin(display::DisplayObject& skin) override;

    std::string getToolTip() override;
    void removeToolTip() override;

    void openWindow();

private:
    friend class mirel::Factory;
    PVPModule() = default;

    void enableButton();
    void updateCounter();
    Value onActionTime(const Value::List& arguments);

    PvPmodel _pvp;
    Weak<display::DisplayObject> _button;
    Clock::Id _tooltipRefresh = 0;
};

} // namespace mirel::game
