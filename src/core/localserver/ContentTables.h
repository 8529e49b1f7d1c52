#pragma once

#include "model/Model.h"
#include "model/content/Codec.h"

#include <string_view>

namespace mirel::localserver {

/// A content table that a module above the rules loads and routes its rows to, found by the table's name as
/// the model routes it. Null until that module is set up, as in a test of the rules alone, or when the table
/// is of another kind.
///
///     const auto* recipes = contentTable<model::Codec<CraftingRecipeType>>("CraftingRecipe");
template <class TableCodec>
TableCodec* contentTable(std::string_view table) {
    return dynamic_cast<TableCodec*>(model::Model::instance().getCastingRule(table));
}

/// A row of such a table by its uid, or null.
template <class Row>
Row* findRow(std::string_view table, std::string_view uid) {
    const auto* codec = contentTable<model::Codec<Row>>(table);
    return codec ? codec->find(uid) : nullptr;
}

} // namespace mirel::localserver
