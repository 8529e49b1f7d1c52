#pragma once

#include "base/Instances.h"
#include "game/module/market/Shop.h"
#include "system/ui/IModule.h"

namespace mirel {
class Value;
}

namespace mirel::game {

/// The market: its window, its button, and the module command "purchase".
class BasicMarketModule : public ui::ISkinnable,
                          public ui::IWindowed,
                          public Tracked,
                          public Singleton<BasicMarketModule> {
public:
    static constexpr char MARKET[] = "MARKET";

    void setup() override;
    void setSkin(display::DisplayObject& button) override { _button.setClip(button); }
    /// `gotoUid` is the tag of a tab, or the uid of an item.
    std::shared_ptr<ui::IWindow> createWindow(const std::string& gotoUid = {}) override;

private:
    void purchase(const Value& arguments);
    void onOpenedByButton();

    shop::HudButton _button{MARKET, {this, &BasicMarketModule::onOpenedByButton}};
};

} // namespace mirel::game
