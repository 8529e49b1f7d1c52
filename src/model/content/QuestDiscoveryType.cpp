/*
 * Ties the columns of a discovery's row to its fields, for the patch parsers to store through. A
 * column that no patch fills keeps the default from the class, so `revealSize` stays 1.
 */
#include "model/content/QuestDiscoveryType.h"

#include "model/content/Buildable.h"
#include "model/content/ColumnTable.h"
#include "model/content/Location.h"

namespace mirel::game {

const model::ColumnTable& QuestDiscoveryType::columns() const {
    // A new field needs an entry here before a patch can set it; until then a JSON sheet skips the
    // name and a CSV sheet warns once. The pointer fields, such as `location`, depend on the table
    // that the patch's heading names after "@".
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"location", &QuestDiscoveryType::location},
                                              {"clicksIn", &QuestDiscoveryType::clicksIn},
                                              {"sortOrder", &QuestDiscoveryType::sortOrder},
                                              {"terraformTo", &QuestDiscoveryType::terraformTo},
                                              {"revealSize", &QuestDiscoveryType::revealSize},
                                              {"density", &QuestDiscoveryType::density},
                                              {"clearRadius", &QuestDiscoveryType::clearRadius},
                                              {"quest", &QuestDiscoveryType::quest},
                                              {"discoveryObject", &QuestDiscoveryType::discoveryObject},
                                              {"requirements", &QuestDiscoveryType::requirements},
                                              {"reward", &QuestDiscoveryType::reward},
                                              {"debris", &QuestDiscoveryType::debris},
                                          }};
    return table;
}

} // namespace mirel::game
