#pragma once

#include "foundation/Quiesce.h"
#include "system/ui/UseArtPopulateList.h"

namespace mirel::game {
class InAppPurchaseType;
}

namespace mirel::ui {

/// Shows the player's level and experience in a clip's `lvl_txt`, `xp_txt`, `xpBar_mc.bar_mc` and `icon_mc`.
class AutoPopulateXP {
public:
    /// Null is ignored.
    void populate(display::MovieClip* levelClip);
};

/// Shows an energy against its maximum in a clip's `energy_txt`, `energyBar_mc.bar_mc`, `icon_mc` and
/// `more_btn`. Made with `create`, it lives until another view takes its clip.
///
/// It shows only what the player has. For a scalar with a `regenRate` it also counts down in
/// `energyRegenTime_mc.time_txt`, but it never adds anything: that is up to the server.
class AutoPopulateEnergy : public Tracked, public std::enable_shared_from_this<AutoPopulateEnergy> {
public:
    AutoPopulateEnergy(std::string uid, display::MovieClip& clip);

    /// For good.
    void stopUpdateTimer();

private:
    void onCreated() override;
    void update();
    void updateCountdown(const model::PlayerScalarItemType& item, bool isFull);

    std::string _uid;
    Weak<display::MovieClip> _clip;
    Quiesce _refresh{this, &AutoPopulateEnergy::update, 1000ms};
};

/// Writes the store's price of a product into a button's `cost`. Without one the drawn price stays.
class AutoPopulatePremiumCost : public Tracked {
public:
    AutoPopulatePremiumCost(const game::InAppPurchaseType& product, display::MovieClip& button);

    /// The store's price of the product in the device's currency, "$4.99"; empty before the store has told
    /// it.
    static std::string priceOf(const game::InAppPurchaseType& product);
};

} // namespace mirel::ui
