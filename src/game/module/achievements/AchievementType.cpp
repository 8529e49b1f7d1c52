/*
 * Maps the achievement columns onto the row's fields, on top of those of BaseItem, and finds a row
 * by its condition.
 */
#include "game/module/achievements/AchievementType.h"

#include "model/content/ColumnTable.h"
#include "model/content/QuestStep.h"

namespace mirel::game {

const model::ColumnTable& AchievementType::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"condition", &AchievementType::condition},
                                              {"points", &AchievementType::points},
                                          }};
    return table;
}

AchievementType* AchievementCodec::getAchievementByConditionId(std::string_view conditionUid) const {
    // Rows without a condition are passed over before the uid is read, as their pointer is null.
    return findIf([&](const AchievementType& row) { return row.condition && row.condition->uid == conditionUid; });
}

} // namespace mirel::game
