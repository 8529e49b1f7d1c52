/*
 * Ties a staffing row's fields to their columns, with the icon passing through a setter that
 * normalises it.
 */
#include "model/content/StaffingType.h"

#include "model/content/ColumnTable.h"

namespace mirel::game {

const model::ColumnTable& StaffingType::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"icon", &StaffingType::setIcon},
                                              {"cost", &StaffingType::cost},
                                              {"staff", &StaffingType::staff},
                                              {"reward", &StaffingType::reward},
                                          }};
    return table;
}

void StaffingType::setIcon(std::string_view fileName) {
    // "Oven.png" is kept as "oven.png". An empty name stays empty, which is what hasIcon() tests;
    // getIconURN() makes no such check itself.
    _icon = toLower(fileName);
}

} // namespace mirel::game
