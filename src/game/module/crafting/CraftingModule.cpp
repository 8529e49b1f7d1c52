#include "game/module/crafting/CraftingModule.h"

#include "model/Model.h"

namespace mirel::game {

void CraftingModule::setup() {
    model::Model::instance().setCastingRule("Crafting", _craftingCodec);
    model::Model::instance().setCastingRule("CraftingRecipe", _craftingRecipeCodec);
    // TODO: register the crafting commands and the window.
}

} // namespace mirel::game
