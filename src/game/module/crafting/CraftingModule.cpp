#include "game/module/crafting/CraftingModule.h"

#include "iso/world/BuildableObject.h"
#include "model/Model.h"

namespace mirel::game {

void CraftingModule::setup() {
    model::Model::instance().setCastingRule("Crafting", _craftingCodec);
    model::Model::instance().setCastingRule("CraftingRecipe", _craftingRecipeCodec);
    // TODO: register the crafting commands and the window.
}

bool CraftingModule::doesBuildableHaveCraftingActive(const iso::BuildableObject& station) const {
    return !getCraftRecipe(station).empty();
}

std::string CraftingModule::getCraftRecipe(const iso::BuildableObject& station) const {
    return station.moduleParam("CRAFTING");
}

int CraftingModule::getCraftingTime(std::string_view recipeUid) const {
    const auto* recipe = _craftingRecipeCodec.find(recipeUid);
    return recipe ? recipe->time : 0;
}

} // namespace mirel::game
