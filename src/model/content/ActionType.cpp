/*
 * Binds the columns of an action row to its fields, on top of those that each content row has.
 */
#include "model/content/ActionType.h"

#include "model/content/ColumnTable.h"
#include "model/content/ToonDefinitionItem.h"

namespace mirel::game {

const model::ColumnTable& ActionType::columns() const {
    // Built on the first call and shared by all rows. The qualified BaseItem::columns() gets the
    // base table; an unqualified call would come back to this override.
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"animation", &ActionType::animation},
                                              {"equip", &ActionType::equip},
                                              {"face", &ActionType::face},
                                              {"cursor", &ActionType::cursor},
                                              {"verb", &ActionType::verb},
                                              {"waitText", &ActionType::waitText},
                                          }};
    return table;
}

} // namespace mirel::game
