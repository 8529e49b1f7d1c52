#pragma once

#include "game/module/settings/SettingsPages.h"
#include "system/ui/gesture/GestureCarousel.h"

namespace mirel::game {

/// The player's name, level and portrait, and the amounts that "PROFILE_STATS_SCALARS" lists.
class ProfilePage : public IActiveSettingsPage {
public:
    using IActiveSettingsPage::IActiveSettingsPage;

    std::string_view tabUID() const override { return "SETTINGS_PROFILE_TAB"; }
    void init() override;
    void exit() override;

private:
    void showPortrait();
    void showStatistics();

    ui::GestureCarousel _statistics;
};

} // namespace mirel::game
