#pragma once

#include "base/Instances.h"
#include "game/module/crafting/CraftingType.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// Crafting stations and their recipes.
class CraftingModule : public ui::IModule, public Singleton<CraftingModule> {
public:
    void setup() override;

    CraftingCodec& craftingCodec() { return _craftingCodec; }
    CraftingRecipeCodec& craftingRecipeCodec() { return _craftingRecipeCodec; }

private:
    CraftingCodec _craftingCodec;
    CraftingRecipeCodec _craftingRecipeCodec;
};

} // namespace mirel::game
