#pragma once

#include "game/module/crafting/view/CraftingCard.h"
#include "system/ui/gesture/CachedGestureItem.h"
#include "system/ui/gesture/ScrollingRewards.h"

namespace mirel::game {

/// What stands between the player and a recipe.
struct CraftState {
    /// A view that sells never buys what is missing.
    static CraftState of(const CraftingRecipeType& recipe, bool mayBuy);
    bool operator==(const CraftState&) const = default;

    bool craftable = true;
    /// Whether everything that is missing can be bought.
    bool purchasable = true;
    /// The price of what is missing, or else an ingredient.
    Strings cost;
};

/// One recipe of a station's window. It uses whichever of the known children its skin has, so the same
/// class makes, sells and wishes.
class CraftingView : public ui::CachedGestureItem {
public:
    static constexpr int MAX_ITEMS = 3;

    explicit CraftingView(std::string skinClass) : _skinClass(std::move(skinClass)) {}

    void setData(const CraftingRecipeType& recipe, const GotoRecipe& gotoRecipe);
    void update() override;
    void reset() override;
    void destroy() override;

    /// The object id of the station.
    std::string buildingID;
    /// Empty leaves the craft button its own caption.
    std::string craftBtnOverride;

private:
    enum class Payment { INGREDIENTS, BUY_THROUGH };

    void onCreated() override;
    void _addedToStage() override { pointTutorialAtButton(); }
    display::MovieClip* clip(std::string_view path) const;

    void showTexts();
    void showIngredients(const GotoRecipe& gotoRecipe);
    void showProduct();
    void showButtons();
    void detachButtons();
    void _updateQuantity();
    bool isBlocked() const;
    void setGreyedOut(bool greyed);
    void pointTutorialAtButton();

    void craft(Payment payment);
    void wish(Payment payment) const;
    void logBuyThrough(const std::string& stationUid) const;
    void sell() const;

    std::string _skinClass;
    /// Null in the pool, and for a recipe that cannot be shown.
    const CraftingRecipeType* _recipe = nullptr;
    CraftState _state;
    bool _isGreyedOut = false;
    std::vector<std::shared_ptr<CraftingCard>> _cards;
    shop::Picture _productPicture;
    shop::Picture _ingredientPicture;
    ui::ScrollingRewards _rewardScroller;
    ui::HeldTaps _held;
};

} // namespace mirel::game
