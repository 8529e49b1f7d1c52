/*
 * Keeps level rows in a map ordered by number and makes a missing one on demand, so a mere lookup
 * can add a level and raise the length.
 */
#include "model/content/LevelGraduationCodec.h"

#include "base/Numbers.h"
#include "model/content/ColumnTable.h"

namespace mirel::model {

const ColumnTable& Level::columns() const {
    static const ColumnTable table{BaseItem::columns(),
                                   {
                                       {"endXp", &Level::endXp},
                                       {"maxEnergy", &Level::maxEnergy},
                                       {"lvlReward", &Level::lvlReward},
                                   }};
    return table;
}

Level& LevelGraduationCodec::getItem(std::string_view uid) {
    return getLevel(toUint(uid));
}

Level& LevelGraduationCodec::getLevel(std::uint32_t number) {
    const auto [entry, isNew] = _levels.try_emplace(number);
    if (isNew)
        entry->second.uid = std::to_string(number);
    return entry->second;
}

std::uint32_t LevelGraduationCodec::getLength() const {
    // The last key of the ordered map is the highest. Levels 1, 2 and 5 give 6: gaps count as
    // well.
    return _levels.empty() ? 0 : _levels.rbegin()->first + 1;
}

} // namespace mirel::model
