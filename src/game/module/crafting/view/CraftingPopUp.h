#pragma once

#include "game/module/crafting/view/CraftingView.h"
#include "system/ui/IWindow.h"

namespace mirel::game {

/// The pool of a station's recipe views. Its rows are the uids of the recipes.
class CraftingGestureItemFactory : public ui::PooledItemFactory<std::string, CraftingView> {
public:
    CraftingGestureItemFactory(std::string stationId, const CraftingType& station, GotoRecipe gotoRecipe);

private:
    std::shared_ptr<CraftingView> makeItem() override;
    void fill(CraftingView& view, const std::string& recipeUid) override;

    std::string _stationId;
    const CraftingType& _station;
    GotoRecipe _gotoRecipe;
};

/// The list of a station's recipes.
class CraftingCarousel : public ui::GestureCarousel {
public:
    void init(const std::string& stationId, display::MovieClip& skin, CraftingType& station,
              GotoRecipe gotoRecipe);
    /// Puts what the player can make first. The station keeps that order.
    void sortData();
    /// -1 when the station does not offer it.
    int getIndexByID(std::string_view recipeUid) const;

private:
    CraftingType* _station = nullptr;
    std::shared_ptr<CraftingGestureItemFactory> _factory;
};

/// The window of a crafting station.
class CraftingPopUp : public Tracked, public ui::IWindow {
public:
    /// It opens at `recipeUid`, if the station offers that.
    CraftingPopUp(std::string stationId, CraftingType& station, std::string recipeUid);

    void gotoRecipe(std::string_view recipeUid);

    void doOpen() override;
    void doClose() override;
    void onScale() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;

private:
    void onCreated() override;
    void showHeading();
    void update();
    void followIngredient(const CraftingRecipeType& recipe);

    std::string _stationId;
    CraftingType& _station;
    std::string _recipeUid;
    std::shared_ptr<display::MovieClip> _skin;
    CraftingCarousel _carousel;
};

} // namespace mirel::game
