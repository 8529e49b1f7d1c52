/*
 * Ties a character's casual lines, and the conditions and weight that go with them, to their
 * columns.
 */
#include "model/content/ThrowawayInteractionType.h"

#include "model/content/AvatarType.h"
#include "model/content/ColumnTable.h"

namespace mirel::game {

const model::ColumnTable& ThrowawayInteractionType::columns() const {
    // `avatar` is null until set, so test it before use, and `dialog` may be empty, so check that
    // before picking a line. A row that sets no weight counts as 1.
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"avatar", &ThrowawayInteractionType::avatar},
                                              {"dialog", &ThrowawayInteractionType::dialog},
                                              {"icon", &ThrowawayInteractionType::icon},
                                              {"requirements", &ThrowawayInteractionType::requirements},
                                              {"weight", &ThrowawayInteractionType::weight},
                                          }};
    return table;
}

} // namespace mirel::game
