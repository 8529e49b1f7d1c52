#pragma once

#include "game/module/HomeButtonModule.h"

namespace mirel::game {

/// Takes over the top bar's town button, which opens the player's statistics. The button shows only while the
/// player is in the home place of their own world.
class StatsModule : public HomeButtonModule, public Singleton<StatsModule> {
public:
    static constexpr const char* BUTTON = "info_btn";

    void setup() override;

    void openWindow();

private:
    bool available() const override;
    void onShown(display::DisplayObject& button) override;
};

} // namespace mirel::game
