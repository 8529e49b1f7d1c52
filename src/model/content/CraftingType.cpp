/*
 * Maps the columns of crafting stations and recipes to members, and finds rows by what they hold.
 * A station names its recipes by uid, not by pointer, so going from a recipe to its station means
 * searching the stations' lists. Going from an item to a recipe compares `endItem` instead. Both
 * searches only read the rows.
 */
#include "model/content/CraftingType.h"

#include "model/content/ColumnTable.h"
#include "model/content/RowFiles.h"

namespace mirel::game {

const model::ColumnTable& CraftingType::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"artClass", &CraftingType::artClass},
                                              {"buildingUID", &CraftingType::buildingUID},
                                              {"craftBtnText", &CraftingType::craftBtnText},
                                              {"titleText", &CraftingType::titleText},
                                              {"descText", &CraftingType::descText},
                                              {"icon", &CraftingType::icon},
                                              {"recipes", &CraftingType::recipes},
                                          }};
    return table;
}

std::string CraftingType::getIconURN() const {
    return requiredIconUri(*this, icon, "null iconURL for CraftingType : ");
}

const model::ColumnTable& CraftingRecipeType::columns() const {
    // The item, the ingredients and the rewards stay as text and are resolved by whoever uses the
    // recipe. Only `title` and `desc` are pointers to string values, and they remain `NO_VALUE`
    // until a column sets them.
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"endItem", &CraftingRecipeType::endItem},
                                              {"time", &CraftingRecipeType::time},
                                              {"difficulty", &CraftingRecipeType::difficulty},
                                              {"requirements", &CraftingRecipeType::requirements},
                                              {"ingredients", &CraftingRecipeType::ingredients},
                                              {"reward", &CraftingRecipeType::reward},
                                              {"title", &CraftingRecipeType::title},
                                              {"desc", &CraftingRecipeType::desc},
                                          }};
    return table;
}

CraftingType* CraftingCodec::getCraftingTypeWithRecipe(std::string_view recipeUid) const {
    // The uid is compared as text, and no recipe row is looked up on the way, so a uid that no
    // station lists gives null and adds nothing to the recipes.
    return findIf(
        [recipeUid](const CraftingType& station) { return mirel::contains(station.recipes, recipeUid); });
}

CraftingRecipeType* CraftingRecipeCodec::getRecipeOfEndItem(std::string_view itemUid) const {
    // When two recipes make the same item, the later one can't be reached through this lookup.
    return findIf([itemUid](const CraftingRecipeType& recipe) { return recipe.endItem == itemUid; });
}

} // namespace mirel::game
