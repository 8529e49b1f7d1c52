#pragma once

#include "model/Model.h"
#include "model/content/Codec.h"

#include <algorithm>
#include <string_view>

namespace mirel::localserver {

/// The content tables that the local server reads and that modules above the rules route.
inline constexpr std::string_view LENT_TABLES[] = {
    "Avatars",          "Behavior",        "Conversation",        "CraftingRecipe", "Gifts",
    "InAppPurchase",    "MiniMarket",      "MiniMarketItem",      "MovieClip",      "NPCThrowawayDialog",
    "RepeatableQuests", "RewardSelection", "RewardSelectionItem", "Rules"};

/// One of `LENT_TABLES`, by its name: a name that is not among them does not compile.
struct LentTable {
    consteval LentTable(const char* name) : name(name) {
        if (std::ranges::find(LENT_TABLES, this->name) == std::ranges::end(LENT_TABLES))
            throw "no content table of that name";
    }
    std::string_view name;
};

/// A content table that a module above the rules loads and routes its rows to. Null until that module is set
/// up, as in a test of the rules alone, or when the table is of another kind.
///
///     const auto* recipes = contentTable<model::Codec<CraftingRecipeType>>("CraftingRecipe");
template <class TableCodec>
TableCodec* contentTable(LentTable table) {
    return dynamic_cast<TableCodec*>(model::Model::instance().getCastingRule(table.name));
}

/// A row of such a table by its uid, or null.
template <class Row>
Row* findRow(LentTable table, std::string_view uid) {
    const auto* codec = contentTable<model::Codec<Row>>(table);
    return codec ? codec->find(uid) : nullptr;
}

} // namespace mirel::localserver
