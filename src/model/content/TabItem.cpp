/*
 * Ties a tab's place, icon and label to their columns.
 */
#include "model/content/TabItem.h"

#include "model/content/ColumnTable.h"

namespace mirel::game {

const model::ColumnTable& TabItem::columns() const {
    // `parentTab` is bound as plain text, not as a pointer, so finding the main tab's row is left
    // to the reader of the field. Tabs that set no order share 0.
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"tag", &TabItem::tag},
                                              {"parentTab", &TabItem::parentTab},
                                              {"sortOrder", &TabItem::sortOrder},
                                              {"icon", &TabItem::icon},
                                              {"label", &TabItem::label},
                                          }};
    return table;
}

} // namespace mirel::game
