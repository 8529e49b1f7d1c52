#pragma once

#include "model/condition/IConditionContainer.h"
#include "model/content/PlayerScalarItemType.h"
#include "model/content/QuestStep.h"

namespace mirel::game {

class ConversationData;
class Location;
class QuestLineType;

/// The columns of the table "Quest". A quest is also a scalar: 0 not started, 1 started, 4 steps complete,
/// 5 collected.
class BaseQuestType : public model::PlayerScalarItemType {
public:
    const model::ColumnTable& columns() const override;

    void setQuestGiverImage(std::string_view fileName);

    // Each is empty, with a warning in the log, when the row names no such picture.
    std::string getQuestHeaderImageURN() const;
    std::string getQuestCompleteImageURN() const;
    std::string getQuestGiverImageURN() const;
    std::string getQuestOverrideIcon() const;

    std::string toString() const;

    ConversationData* questIntro = nullptr;
    std::string questHeaderImage;
    std::string questCompleteImage;
    /// In lower case.
    std::string questGiverImage;
    std::string questAcceptOverrideArt;
    std::string questAcceptOverrideIcon;
    std::string questDescOverrideArt;
    std::string questCompleteOverrideArt;
    std::string viralId;
    Strings revealDate;
    Strings expirationDate;
    /// Requirements, separated by blanks, on which the quest starts by itself.
    std::string startCondition;
    QuestLineType* questLine = nullptr;
    Location* location = nullptr;
    /// "buildable:string": where the tutorial points, and what it says, after too many wrong taps.
    std::string badClickHint;
    /// In seconds; above 0 for a timed quest.
    int duration = 0;
    const model::StringValue* description = model::NO_VALUE;
    const model::StringValue* hint = model::NO_VALUE;
    const model::StringValue* complete = model::NO_VALUE;
    std::vector<QuestStep*> steps;
    Strings start;
    const model::StringValue* confirm = model::NO_VALUE;
    Strings questAcknowledgeReward;
    /// The price of finishing the quest after its time ran out.
    Strings skipCost;
    /// Paid instead of `reward` when the quest or its line was skipped.
    Strings skipReward;

private:
    void setStartCondition(const Strings& requirements);
};

/// A row of the table "Quest".
class QuestType : public BaseQuestType, public model::IConditionContainer {
public:
    // The client's states of a quest.
    static constexpr int NEW_ = 1;
    static constexpr int UPDATED = 2;
    static constexpr int INPOGROGRESS_REGULAR = 3;
    static constexpr int STEPS_COMPLETED = 4;
    static constexpr int COMPLETE = 5;

    static constexpr char QUEST_TIME_END_APPEND[] = "_endTime";
    static constexpr char BASE_QUEST_PREFIX[] = "BQ__";

    const Strings& getTags() const override { return tags; }
    const std::string& getUID() const override { return uid; }
    const std::vector<QuestStep*>& getConditions() const override { return steps; }
    std::string getType() const override { return "QUEST"; }

    /// The scalar that holds the deadline, the quest's own or else its line's; empty when it is not timed.
    std::string endTimeScalar() const;
};

/// A row of the table "QuestLine": quests that follow each other.
class QuestLineType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// Empty, with a warning in the log, for a row without that icon.
    std::string getRewardIconURN() const;

    std::string rewardIcon;
    /// In seconds; above 0 for a timed line.
    int duration = 0;
    std::vector<QuestType*> quests;
    /// Paid when the last quest is collected.
    Strings completionReward;
};

/// The table "Quest".
class QuestCodec : public model::Codec<QuestType> {
public:
    static constexpr char DAILY_BONUS_QUEST[] = "q_DAILYBONUS_q";

    /// A row that only a lookup made has no uid.
    QuestType& getItem(std::string_view uid) override;
    QuestType& getQuest(std::string_view uid) { return getItem(uid); }
    /// The first quest that has this step, or null.
    QuestType* getQuestByStepUid(std::string_view stepUid) const;
};

/// The table "QuestLine".
class QuestLineCodec : public model::Codec<QuestLineType> {
public:
    QuestLineType& getQuestLineType(std::string_view uid) { return getItem(uid); }
};

} // namespace mirel::game
