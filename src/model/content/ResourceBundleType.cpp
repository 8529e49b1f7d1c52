/*
 * Ties the two file lists of a bundle's row to their columns.
 */
#include "model/content/ResourceBundleType.h"

#include "model/content/ColumnTable.h"

namespace mirel::loading {

const model::ColumnTable& ResourceBundleType::columns() const {
    // Built on the first call and shared by all rows, as it holds member pointers, not values.
    static const model::ColumnTable table{BaseItem::columns(),
                                          {{"requiredFiles", &ResourceBundleType::requiredFiles},
                                           {"backgroundFiles", &ResourceBundleType::backgroundFiles}}};
    return table;
}

} // namespace mirel::loading
