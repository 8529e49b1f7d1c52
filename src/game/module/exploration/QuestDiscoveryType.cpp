/*
 * Ties the names of content columns to the fields of a quest discovery, on top of the columns that
 * BaseItem brings.
 */
#include "game/module/exploration/QuestDiscoveryType.h"

#include "game/module/buildable/Buildable.h"
#include "game/module/locations/Location.h"
#include "model/content/ColumnTable.h"

namespace mirel::game {

const model::ColumnTable& QuestDiscoveryType::columns() const {
    // Built on the first call and then shared by all discoveries, which works because the entries
    // are pointers to members and not to one object's values. The qualified BaseItem call goes
    // straight to the base; a plain columns() would enter this function again while its static is
    // still being initialised.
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
