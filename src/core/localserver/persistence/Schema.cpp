/*
 * Declares the tables of the save in one list and derives everything else from it.
 * `schemaStatements` turns the list into SQL that creates the tables and their indexes.
 * `Table::named` and `Table::column` look names up in the same list and throw on one that it
 * lacks, so a misspelt name fails at the lookup instead of inside a statement.
 */
#include "core/localserver/persistence/Schema.h"

#include <fmt/core.h>
#include <stdexcept>

namespace mirel::localserver {

namespace {

/// A declared type only sets a column's affinity: TINYINT and INT columns hold epoch times and fractions too.
const std::vector<Table>& tables() {
    // Built on the first call and kept until the program ends, so references and name pointers
    // taken from it stay valid. A third member names the column to index, which here is one that
    // several rows may share, such as `placeId`. `buckets_model` has no primary key or unique
    // column, so a bucket can hold the same reward twice; `module_params` likewise accepts several
    // rows for one uid.
    static const std::vector<Table> TABLES{
        {"buildable_model",
         {{"x", "REAL"},
          {"y", "REAL"},
          {"z", "REAL"},
          {"zr", "REAL"},
          {"artIndex", "VARCHAR(10)"},
          {"templateId", "VARCHAR(10)"},
          {"buildableUID", "VARCHAR(32)"},
          {"major", "TINYINT"},
          {"minor", "TINYINT"},
          {"state", "TINYINT"},
          {"isRotated", "BOOLEAN"},
          {"isVisible", "BOOLEAN"},
          {"stored", "BOOLEAN"},
          {"uid", "VARCHAR(32) NOT NULL UNIQUE PRIMARY KEY"},
          {"repeatCount", "TINYINT"},
          {"endWaitStateTime", "TINYINT"},
          {"endActionStateTime", "TINYINT"},
          {"timeRemaining", "INT"},
          {"indicatorId", "SMALLINT"},
          {"progressBarId", "TINYINT"},
          {"placeId", "VARCHAR(32) NOT NULL"}},
         "placeId"},
        {"player_avatar_model",
         {{"x", "REAL"},
          {"y", "REAL"},
          {"scale", "REAL"},
          {"avatarUID", "VARCHAR(32)"},
          {"isUserAvatar", "BOOLEAN"},
          {"isWorkerAvatar", "BOOLEAN"},
          {"uid", "VARCHAR(32) PRIMARY KEY"},
          {"placeId", "VARCHAR(32) NOT NULL"}},
         "placeId"},
        {"client_storage_model", {{"attribute", "VARCHAR(32) PRIMARY KEY"}, {"value", "TEXT"}}},
        {"scalars_model", {{"attribute", "VARCHAR(32) PRIMARY KEY"}, {"value", "INT"}}},
        {"place_model",
         {{"placeId", "VARCHAR(32) PRIMARY KEY"},
          {"width", "TINYINT"},
          {"height", "TINYINT"},
          {"questExploration", "VARCHAR(32)"},
          {"questExplorationProgress", "TINYINT"},
          {"maxConcurrentActionStates", "TINYINT"},
          {"questDiscoveriesFound", "TEXT"},
          {"revealedTiles", "TEXT"}}},
        {"player_model",
         {{"playerId", "VARCHAR(64)"},
          {"playerSecret", "VARCHAR(64)"},
          {"locale", "VARCHAR(8)"},
          {"currentPlace", "VARCHAR(32)"},
          {"uidCounter", "INT"}}},
        {"module_params", {{"uid", "VARCHAR(32) NOT NULL"}, {"value", "TEXT"}}, "uid"},
        {"decals",
         {{"uid", "VARCHAR(32) NOT NULL PRIMARY KEY"},
          {"decalUID", "VARCHAR(32)"},
          {"x", "REAL"},
          {"y", "REAL"},
          {"isRotated", "BOOLEAN"},
          {"placeId", "VARCHAR(32) NOT NULL"}},
         "placeId"},
        {"buckets_model",
         {{"placeId", "VARCHAR(32) NOT NULL"},
          {"targetId", "VARCHAR(32) NOT NULL"},
          {"reward", "TEXT NOT NULL"}},
         "placeId"},
        {"in_app_purchase_model",
         {{"transactionId", "VARCHAR(64) NOT NULL PRIMARY KEY"}, {"finished", "BOOLEAN"}}},
        {"content_version_model",
         {{"id", "TINYINT NOT NULL UNIQUE"},
          {"patches", "TEXT"},
          {"baseOnly", "BOOLEAN"},
          {"manifestVersion", "INT"}}},
        {"qorv_model", {{"uid", "VARCHAR(32) NOT NULL PRIMARY KEY"}, {"quantity", "INT NOT NULL DEFAULT 0"}}},
        {"monetizationtoken_model",
         {{"token", "VARCHAR(64) NOT NULL PRIMARY KEY"},
          {"date", "INT NOT NULL DEFAULT 0"},
          {"softCash", "INT NOT NULL DEFAULT 0"},
          {"hardCash", "INT NOT NULL DEFAULT 0"}}},
    };
    return TABLES;
}

} // namespace

// A linear search by exact, case-sensitive name. The result refers into the shared list and is not
// to be freed.
const Table& Table::named(std::string_view name) {
    for (const Table& table : tables()) {
        if (table.name == name)
            return table;
    }
    // A logic error, since the wanted name comes from the calling code and a wrong one is a
    // mistake there, not a state of the save.
    throw std::logic_error(fmt::format("The save has no table {}", name));
}

// Answers the schema's own spelling and not the argument, so the result is a terminated string
// that outlives `wanted` and can go into SQL text.
const char* Table::column(std::string_view wanted) const {
    for (const Column& column : columns) {
        if (column.name == wanted)
            return column.name;
    }
    throw std::logic_error(fmt::format("The table {} has no column {}", name, wanted));
}

// Gives each table's statement before that of its index, which needs the table to exist; run them
// in this order.
Strings schemaStatements() {
    Strings statements;
    for (const Table& table : tables()) {
        // Collected afresh for each table, in declared order, as name and declaration: "x REAL".
        Strings columns;
        for (const Table::Column& column : table.columns)
            columns.push_back(fmt::format("{} {}", column.name, column.declaration));
        // A table that exists is left as it is. A column added to the list above therefore reaches
        // new saves, but not a table created earlier.
        statements.push_back(
            fmt::format("CREATE TABLE IF NOT EXISTS {} ({})", table.name, join(columns, ", ")));
        // The index is named after table and column: `decals` with `placeId` gives "CREATE INDEX
        // IF NOT EXISTS decals_placeId ON decals (placeId)". Tables without an indexed column get
        // one statement only.
        if (table.indexedColumn) {
            statements.push_back(fmt::format("CREATE INDEX IF NOT EXISTS {0}_{1} ON {0} ({1})", table.name,
                                             table.indexedColumn));
        }
    }
    return statements;
}

} // namespace mirel::localserver
