#pragma once

#include "base/Instances.h"
#include "system/ui/IModule.h"

#include <string>

namespace mirel::game {

/// Quests that run against the clock. When the time is over, the player may buy the quest or give it up.
class TimedQuestsModule : public ui::IModule, public Singleton<TimedQuestsModule> {
public:
    /// The word command that asks which; a quest's uid follows it.
    static constexpr char SHOW_TIME_QUEST_EXPIRED_WINDOW[] = "ShowTimedQuestExpired";
    static constexpr int ENDTIME_SKIPPED_OR_DECLINED = 1;

    void setup() override;
};

/// Sends the player's choice about an expired quest, and applies it to the client's model.
class TimedQuestService : public Tracked, public Singleton<TimedQuestService> {
public:
    static constexpr char SKIP_TIMED_QUEST[] = "player.quest.skipTimedQuest";
    static constexpr char DECLINE_SKIP_TIMED_QUEST[] = "player.quest.declineSkipTimedQuest";

    /// Takes effect with the reply.
    void skipTimedQuest(const std::string& questUid);
    /// Takes effect at once.
    void declineSkipTimedQuest(const std::string& questUid);
};

} // namespace mirel::game
