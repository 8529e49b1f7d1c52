/*
 * Ties a window's transition to its column.
 */
#include "model/content/WindowTransitionsType.h"

#include "model/content/ColumnTable.h"

namespace mirel::ui {

const model::ColumnTable& WindowTransitionsType::columns() const {
    // The one column added here holds the transition's name as plain text; no check is made that
    // it is known.
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"transitionType", &WindowTransitionsType::transitionType},
                                          }};
    return table;
}

} // namespace mirel::ui
