/*
 * Binds the three columns of a behaviour row to its fields; both lists are stored as they come,
 * without a check that candidates and weights match in number.
 */
#include "model/content/Behavior.h"

#include "model/content/ColumnTable.h"

namespace mirel::model {

const ColumnTable& Behavior::columns() const {
    static const ColumnTable table{BaseItem::columns(),
                                   {
                                       {"arguments", &Behavior::arguments},
                                       {"parameters", &Behavior::parameters},
                                       {"type", &Behavior::type},
                                   }};
    return table;
}

} // namespace mirel::model
