#pragma once

#include "game/module/HomeButtonModule.h"

namespace mirel::game {

/// Takes over the top bar's `newspaper_btn`, which opens the village gazette, the notice "NOTICE_NEWSPAPER".
/// The button shows only while the content has that notice and the player is in the home place of their own
/// world.
class NewspaperModule : public HomeButtonModule, public Singleton<NewspaperModule> {
public:
    static constexpr const char* BUTTON = "newspaper_btn";
    static constexpr const char* NOTICE = "NOTICE_NEWSPAPER";
    static constexpr const char* TOOLTIP = "NEWSPAPER_TT";

    void setup() override;

    /// Does nothing while the guided tutorial leads.
    void open();

private:
    bool available() const override;
    void onShown(display::DisplayObject& button) override;
};

} // namespace mirel::game
