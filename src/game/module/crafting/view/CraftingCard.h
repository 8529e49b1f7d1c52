#pragma once

#include "game/module/market/Shop.h"
#include "model/content/CraftingType.h"
#include "system/ui/HeldTaps.h"

namespace mirel::game {

/// Leads to the recipe that makes an ingredient.
using GotoRecipe = Callback<void(const CraftingRecipeType&)>;

/// Shows in a card clip how much the player has of one ingredient, and the ways to get more. Its taps end
/// with it.
class CraftingCard : public Tracked {
public:
    CraftingCard(shop::Amount ingredient, display::MovieClip& clip, std::string recipeUid,
                 std::string stationId, GotoRecipe gotoRecipe);

    bool has() const { return _ingredient.isHeld(); }
    void updateAmount();
    void reset() { expire(); }

private:
    void onCreated() override;
    void offerWaysToGetIt();
    void buy();
    void showMoreInfo() const;

    shop::Amount _ingredient;
    std::shared_ptr<display::MovieClip> _clip;
    std::string _recipeUid;
    std::string _stationId;
    GotoRecipe _gotoRecipe;
    std::optional<double> _shownAmount;
    shop::Picture _icon;
    ui::HeldTaps _held;
};

} // namespace mirel::game
