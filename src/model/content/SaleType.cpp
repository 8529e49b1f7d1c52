/*
 * Ties the fields of a sale's row to their columns.
 */
#include "model/content/SaleType.h"

#include "model/content/ColumnTable.h"

namespace mirel::game {

const model::ColumnTable& SaleType::columns() const {
    // Until set, the duration is NOT_A_NUMBER, which keeps it distinct from a duration of 0, and
    // the zone is "custom".
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"duration", &SaleType::duration},
                                              {"zone_name", &SaleType::zone_name},
                                              {"requirement", &SaleType::requirement},
                                          }};
    return table;
}

} // namespace mirel::game
