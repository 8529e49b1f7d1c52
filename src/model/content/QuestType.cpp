/*
 * Ties the columns of the tables "Quest" and "QuestLine" to their fields and answers what follows
 * from them: picture addresses, the scalar that holds a deadline, and the quest that a step
 * belongs to. A quest's columns extend those of PlayerScalarItemType, so a quest row can also give
 * `reward` or `label`. Quests, steps and lines point at each other without owning each other.
 */
#include "model/content/QuestType.h"

#include "model/content/ColumnTable.h"
#include "model/content/ConversationData.h"
#include "model/content/Location.h"
#include "model/content/RowFiles.h"

namespace mirel::game {

const model::ColumnTable& BaseQuestType::columns() const {
    // The qualified call fetches the parent's table; an unqualified one would come back to this
    // override. Entries can name the private setStartCondition because this is a member function.
    static const model::ColumnTable table{
        PlayerScalarItemType::columns(),
        {
            {"questIntro", &BaseQuestType::questIntro},
            {"questHeaderImage", &BaseQuestType::questHeaderImage},
            {"questCompleteImage", &BaseQuestType::questCompleteImage},
            {"questGiverImage", &BaseQuestType::setQuestGiverImage},
            {"questAcceptOverrideArt", &BaseQuestType::questAcceptOverrideArt},
            {"questAcceptOverrideIcon", &BaseQuestType::questAcceptOverrideIcon},
            {"questDescOverrideArt", &BaseQuestType::questDescOverrideArt},
            {"questCompleteOverrideArt", &BaseQuestType::questCompleteOverrideArt},
            {"viralId", &BaseQuestType::viralId},
            {"revealDate", &BaseQuestType::revealDate},
            {"expirationDate", &BaseQuestType::expirationDate},
            {"startCondition", &BaseQuestType::setStartCondition},
            {"questLine", &BaseQuestType::questLine},
            {"location", &BaseQuestType::location},
            {"badClickHint", &BaseQuestType::badClickHint},
            {"duration", &BaseQuestType::duration},
            {"description", &BaseQuestType::description},
            {"hint", &BaseQuestType::hint},
            {"complete", &BaseQuestType::complete},
            {"steps", &BaseQuestType::steps},
            {"start", &BaseQuestType::start},
            {"confirm", &BaseQuestType::confirm},
            {"questAcknowledgeReward", &BaseQuestType::questAcknowledgeReward},
            {"skipCost", &BaseQuestType::skipCost},
            {"skipReward", &BaseQuestType::skipReward},
        }};
    return table;
}

// Of the picture names that a quest adds, only this one is put in lower case; the others stay as
// the patch spells them.
void BaseQuestType::setQuestGiverImage(std::string_view fileName) {
    questGiverImage = toLower(fileName);
}

// The cell arrives as a list but is kept as one text: {"a", "b"} becomes "a b", and an empty list
// an empty text.
void BaseQuestType::setStartCondition(const Strings& requirements) {
    startCondition = join(requirements, " ");
}

std::string BaseQuestType::getQuestHeaderImageURN() const {
    return optionalIconUri(*this, questHeaderImage, "null questHeaderImage for QuestType : ");
}

std::string BaseQuestType::getQuestCompleteImageURN() const {
    return optionalIconUri(*this, questCompleteImage, "null questCompleteImage for QuestType : ");
}

std::string BaseQuestType::getQuestGiverImageURN() const {
    return optionalIconUri(*this, questGiverImage, "null _quest_giver_image for QuestType : ");
}

std::string BaseQuestType::getQuestOverrideIcon() const {
    return optionalIconUri(*this, questAcceptOverrideIcon,
                           "null quest_accept_override_icon for QuestType : ");
}

std::string BaseQuestType::toString() const {
    Strings described;
    for (const QuestStep* step : steps)
        described.push_back(step->toString());
    return "uid:" + uid + " steps: " + join(described, ",");
}

std::string QuestType::endTimeScalar() const {
    // The quest's own time wins over its line's. A quest "q1" with a duration of 600 gives
    // "q1_endTime"; with 0, in a line "L1" that has 3600, it gives "L1_endTime", which the untimed
    // quests of that line share.
    if (duration > 0)
        return uid + QUEST_TIME_END_APPEND;
    if (questLine && questLine->duration > 0)
        return questLine->uid + QUEST_TIME_END_APPEND;
    return {};
}

const model::ColumnTable& QuestLineType::columns() const {
    // A line is no scalar, so its table extends BaseItem's directly and has its own
    // `completionReward`.
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"rewardIcon", &QuestLineType::rewardIcon},
                                              {"duration", &QuestLineType::duration},
                                              {"quests", &QuestLineType::quests},
                                              {"completionReward", &QuestLineType::completionReward},
                                          }};
    return table;
}

std::string QuestLineType::getRewardIconURN() const {
    return optionalIconUri(*this, rewardIcon, "null rewardIcon for QuestLineType : ");
}

// Adds a missing quest instead of failing, so that a row can refer to a quest whose own row is
// read later. Both get the same object, and the parser's defineRow marks it as defined when its
// row comes. A mere check for existence should use contains or find, as this call would grow the
// table.
QuestType& QuestCodec::getItem(std::string_view uid) {
    if (!contains(uid))
        addItem(uid, std::make_shared<QuestType>());
    return *find(uid);
}

QuestType* QuestCodec::getQuestByStepUid(std::string_view stepUid) const {
    // Searches the quests' step lists on each call, because QuestStep has no field for its quest.
    // Steps are compared by uid, not by address, so the caller needs no step object.
    return findIf([stepUid](const QuestType& quest) {
        return std::ranges::find(quest.steps, stepUid, &QuestStep::uid) != quest.steps.end();
    });
}

} // namespace mirel::game
