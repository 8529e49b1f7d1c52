/*
 * Describes a quest pool's row to the content loader and answers whether the pool holds a given
 * quest, the test behind the codec's search by quest.
 */
#include "model/content/RepeatableQuestType.h"

#include "model/content/ColumnTable.h"
#include "model/content/QuestType.h"

namespace mirel::game {

const model::ColumnTable& RepeatableQuestType::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"quests", &RepeatableQuestType::quests},
                                              {"reward", &RepeatableQuestType::reward},
                                              {"repeatTimer", &RepeatableQuestType::repeatTimer},
                                          }};
    return table;
}

bool RepeatableQuestType::hasQuest(std::string_view questUid) const {
    // An empty uid matches no pool. The search reads `uid` through each pointer up to the match,
    // so the list must hold no null.
    return !questUid.empty() && std::ranges::find(quests, questUid, &QuestType::uid) != quests.end();
}

} // namespace mirel::game
