/*
 * Adds the single column "swf" to those of PlayerScalarItemType, in a table built once and shared
 * by all rows.
 */
#include "model/content/MinigameType.h"

#include "model/content/ColumnTable.h"

namespace mirel::game {

const model::ColumnTable& MinigameType::columns() const {
    static const model::ColumnTable table{PlayerScalarItemType::columns(),
                                          {
                                              {"swf", &MinigameType::swf},
                                          }};
    return table;
}

} // namespace mirel::game
