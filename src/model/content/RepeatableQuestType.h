#pragma once

#include "base/Numbers.h"
#include "model/content/Codec.h"

namespace mirel::game {

class QuestType;

/// A row of the table "RepeatableQuests": a pool of quests, of which one at a time is started at random. As a
/// scalar it is 0 before the first start, 1 while a quest runs, and else the time of the last collection.
class RepeatableQuestType : public model::BaseItem {
public:
    /// A pool's scalar while one of its quests runs.
    static constexpr int REPEATABLE_ACTIVE = 1;

    const model::ColumnTable& columns() const override;

    bool hasQuest(std::string_view questUid) const;

    std::vector<QuestType*> quests;
    /// Paid on top of the quest's own reward.
    std::string reward;
    /// The seconds from a collection to the next start.
    double repeatTimer = NOT_A_NUMBER;
};

/// The table "RepeatableQuests".
class RepeatableQuestCodec : public model::Codec<RepeatableQuestType> {
public:
    RepeatableQuestType& getRepeatableQuest(std::string_view uid) { return getItem(uid); }
    std::vector<RepeatableQuestType*> getRepeatableList() const { return getItems(); }
    /// The pool that holds the quest, or null.
    RepeatableQuestType* getRepeatablebyQuest(std::string_view questUid) const {
        return findIf([questUid](const RepeatableQuestType& pool) { return pool.hasQuest(questUid); });
    }
};

} // namespace mirel::game
