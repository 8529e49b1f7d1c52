#pragma once

#include "base/Instances.h"
#include "core/localserver/service/AbstractService.h"

namespace mirel::game {
class QuestType;
}

namespace mirel::localserver {

/// Starts, checks and pays quests. A quest's state is the scalar of its uid: 0, then active, complete and
/// collected. A timed quest or line keeps its end in a scalar too, where 1 means that it was bought out.
class QuestService : public AbstractService, public Singleton<QuestService> {
public:
    /// The client storage entry with the place where a quest's steps were last completed.
    static constexpr const char* LAST_QUEST_COMPLETE_PLACE = "last_quest_complete_place";

    static const game::QuestType* getQuest(const std::string& uid);

    /// Does nothing to a quest that the player has had, unless it is repeatable.
    void start(const std::string& uid);

    /// Marks the quest complete when all its steps are. One whose time is up stays as it is.
    void validate(const std::string& uid);
    void collect(const std::string& uid);
    void acknowledge(const std::string& uid);
    void skipTimedQuest(const std::string& uid);
    void declineSkipTimedQuest(const std::string& uid);
    void resolveCondition(const std::string& conditionUid);

    /// Brings the end of every running timed quest and line nearer.
    void ffwdTime(double seconds);

private:
    static const game::QuestType* requireQuest(const std::string& uid);
    void markComplete(const game::QuestType& quest);
    void resetForRepeat(const game::QuestType& quest);
    void pay(const game::QuestType& quest);
};

/// Hands out the quests of a group, one at a time and again and again. The group's scalar is 0 before the
/// first, 1 while one runs, and otherwise the time at which the last was collected.
class RepeatableQuestService : public AbstractService, public Singleton<RepeatableQuestService> {
public:
    /// Starts one of the quests that are not `completed`, when the group's waiting time is over.
    void startRepeatableQuest(const std::string& groupUid, const Strings& completed);
    void collectRepeatableQuest(const std::string& groupUid);
    void collectRepeatableQuestByQuest(const std::string& questUid);

private:
    void stamp(const std::string& groupUid, double value);
};

} // namespace mirel::localserver
