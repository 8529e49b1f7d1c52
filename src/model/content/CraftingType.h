#pragma once

#include "model/content/StringList.h"

namespace mirel::game {

/// A row of the table "Crafting": a station and the recipes that it offers.
class CraftingType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// Empty, with an error in the log, for a row without an icon.
    std::string getIconURN() const;

    /// The window's skin. That of a recipe has the same name with "View" for "Popup".
    std::string artClass;
    /// The buildable that serves as this station.
    std::string buildingUID;
    const model::StringValue* craftBtnText = nullptr;
    const model::StringValue* titleText = nullptr;
    const model::StringValue* descText = nullptr;
    std::string icon;
    /// Uids, in display order.
    Strings recipes;
};

/// A row of the table "CraftingRecipe". A recipe may also be a sale: of its first ingredient, at its first
/// reward.
class CraftingRecipeType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// The scalar that it makes.
    std::string endItem;
    /// In seconds.
    int time = 0;
    int difficulty = 0;
    /// Must be held, but are not used up.
    Strings requirements;
    Strings ingredients;
    Strings reward;
    const model::StringValue* title = model::NO_VALUE;
    const model::StringValue* desc = model::NO_VALUE;
};

/// The table "Crafting".
class CraftingCodec : public model::Codec<CraftingType> {
public:
    CraftingType& getCraftingType(std::string_view uid) { return getItem(uid); }
    /// The first station that offers the recipe, or null.
    CraftingType* getCraftingTypeWithRecipe(std::string_view recipeUid) const;
};

/// The table "CraftingRecipe".
class CraftingRecipeCodec : public model::Codec<CraftingRecipeType> {
public:
    CraftingRecipeType& getCraftingRecipeType(std::string_view uid) { return getItem(uid); }
    /// The first recipe that makes the item, or null.
    CraftingRecipeType* getRecipeOfEndItem(std::string_view itemUid) const;
};

} // namespace mirel::game
