#pragma once

#include "base/Instances.h"
#include "game/module/market/Shop.h"
#include "model/content/CraftingType.h"
#include "system/ui/IModule.h"

namespace mirel::iso {
class BuildableObject;
}

namespace mirel::game {

/// Crafting stations: their recipes, their window and its two side popups.
class CraftingModule : public ui::IWindowed, public Singleton<CraftingModule> {
public:
    /// The keys of a station's module parameters: the recipe, and the price of buying what it lacks.
    static constexpr char CRAFTING_MODULE_PARAM[] = "CRAFTING";
    static constexpr char CRAFT_COST_PARAM[] = "CRAFT_COST";
    static constexpr char CRAFTING_WINDOW[] = "CRAFTING";
    static constexpr char SHOW_CRAFTING_WINDOW[] = "showCraftingWindow";
    static constexpr char SHOW_MORE_CRAFTING_INFO[] = "showMoreCraftingInfo";
    static constexpr char CRAFT_FROM_BUILDABLE[] = "craftFromBuildable";
    static constexpr char OPEN_CRAFTING[] = "OPEN_CRAFTING";

    void setup() override;
    /// Takes "objectId,stationUid", perhaps with ",recipeUid". Null for an unknown station.
    std::shared_ptr<ui::IWindow> createWindow(const std::string& gotoUid = {}) override;

    CraftingCodec& craftingCodec() { return _craftingCodec; }
    CraftingRecipeCodec& craftingRecipeCodec() { return _craftingRecipeCodec; }

    /// In seconds; 0 for an unknown recipe.
    int getCraftingTime(std::string_view recipeUid) const;
    /// Empty while the station makes nothing.
    std::string getCraftRecipe(const iso::BuildableObject& station) const;
    bool doesBuildableHaveCraftingActive(const iso::BuildableObject& station) const;

    /// Scrolls the crafting window, if it is the open one.
    void gotoRecipe(const std::string& recipeUid);
    /// Closes the open window when some station offers the recipe, so that the player can go there.
    void openCraftingWindow(std::string_view recipeUid);

    /// `sellAmount` is the price of one unit.
    void openSellItemWindow(const CraftingRecipeType& recipe, std::string_view sellAmount);
    void openCraftingItemMoreInfo(const std::string& itemUid, int requiredAmount,
                                  const std::string& recipeUid, const std::string& stationId);
    void closeSellItemWindow() { _sideWindows.close(); }
    void closeCraftingItemMoreInfo() { _sideWindows.close(); }

private:
    CraftingCodec _craftingCodec;
    CraftingRecipeCodec _craftingRecipeCodec;
    shop::SideWindows _sideWindows;
};

} // namespace mirel::game
