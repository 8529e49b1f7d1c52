/*
 * Gives the columns shared by all content rows, which row classes put beneath their own, and
 * answers whether a row carries a tag or decorator.
 */
#include "model/content/BaseItem.h"

#include "model/content/ColumnTable.h"

namespace mirel::model {

// isDefined has no column, so a cell cannot set it.
const ColumnTable& BaseItem::columns() const {
    static const ColumnTable table{
        {"uid", &BaseItem::uid},
        {"objecttype", &BaseItem::objecttype},
        {"tags", &BaseItem::tags},
        {"decorators", &BaseItem::decorators},
    };
    return table;
}

bool BaseItem::hasTag(std::string_view tag) const {
    return contains(tags, tag);
}

bool BaseItem::hasDecorator(std::string_view decorator) const {
    return contains(decorators, decorator);
}

} // namespace mirel::model
