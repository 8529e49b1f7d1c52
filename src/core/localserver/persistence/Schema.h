#pragma once

#include "base/Text.h"

namespace mirel::localserver {

/// One table of the save. Every table and column name in a statement comes from here.
struct Table {
    struct Column {
        const char* name;
        const char* declaration;
    };

    /// Throws for a name that the schema lacks.
    static const Table& named(std::string_view name);

    /// The schema's own copy of a column's name. Throws for a name that the table lacks.
    const char* column(std::string_view name) const;

    const char* name;
    std::vector<Column> columns;
    const char* indexedColumn = nullptr;
};

/// Creates each table and index that does not exist yet.
Strings schemaStatements();

} // namespace mirel::localserver
