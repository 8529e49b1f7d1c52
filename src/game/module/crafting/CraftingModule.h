#pragma once

#include "base/Instances.h"
#include "game/module/crafting/CraftingType.h"
#include "system/ui/IModule.h"

namespace mirel::iso {
class BuildableObject;
}

namespace mirel::game {

/// Crafting stations and their recipes.
class CraftingModule : public ui::IModule, public Singleton<CraftingModule> {
public:
    void setup() override;

    // TODO: the crafting window of "objectId,craftingUid,recipeUid".
    std::shared_ptr<ui::IWindow> createWindow(const std::string&) { return nullptr; }

    CraftingCodec& craftingCodec() { return _craftingCodec; }
    CraftingRecipeCodec& craftingRecipeCodec() { return _craftingRecipeCodec; }

    bool doesBuildableHaveCraftingActive(const iso::BuildableObject& station) const;
    /// Empty when it makes nothing.
    std::string getCraftRecipe(const iso::BuildableObject& station) const;
    /// In seconds; 0 for an unknown recipe.
    int getCraftingTime(std::string_view recipeUid) const;

private:
    CraftingCodec _craftingCodec;
    CraftingRecipeCodec _craftingRecipeCodec;
};

} // namespace mirel::game
