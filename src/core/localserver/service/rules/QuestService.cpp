/*
 * Runs quests from start to payment, and the groups that hand out repeatable quests. Progress is
 * kept in scalars: one for the quest, one per step, one for the end of a timed quest or line, and
 * one per repeatable group. A quest goes through start(), validate() and collect(), and collect()
 * accepts only what validate() or skipTimedQuest() has marked complete. Collecting a repeatable
 * quest wipes its scalars and passes on to its group, whose waiting time then begins.
 */
#include "core/localserver/service/rules/QuestService.h"

#include "core/localserver/ContentTables.h"
#include "core/localserver/service/InventoryService.h"
#include "core/localserver/service/PlayerService.h"
#include "core/localserver/service/reward/RewardService.h"
#include "core/localserver/service/rules/ConditionService.h"
#include "model/Model.h"
#include "model/content/QuestType.h"
#include "model/content/RepeatableQuestType.h"
#include "platform/Random.h"

#include <set>

namespace mirel::localserver {
namespace {

/// The time limit of a quest or of a quest line, which may have none.
struct Deadline {
    static Deadline of(const game::QuestType& quest) {
        return {quest.uid + GameConstants::QUEST_TIME_END_APPEND, quest.duration};
    }
    // Without a line the result has duration 0, so end() gives 0 and the deadline counts as
    // neither over nor bought out.
    static Deadline ofLine(const game::QuestType& quest) {
        const auto* line = quest.questLine;
        return line ? Deadline{line->uid + GameConstants::QUEST_TIME_END_APPEND, line->duration} : Deadline();
    }

    /// The one that buying out or giving up works on.
    static Deadline ruling(const game::QuestType& quest) {
        return ofLine(quest).duration > 0 ? ofLine(quest) : of(quest);
    }

    /// Epoch seconds; 0 while it does not run.
    double end() const { return duration > 0 ? AbstractService::scalars().getScalar(scalar) : 0; }
    bool isBoughtOut() const { return end() == GameConstants::ENDTIME_SKIPPED_OR_DECLINED; }
    // An end of 0 does not run and so is not over. The bought-out mark is 1, far in the past, and
    // therefore counts as over too.
    bool isOver() const { return end() > 0 && end() <= AbstractService::nowInSeconds(); }

    std::string scalar;
    int duration = 0;
};

/// The client takes these scalars of a starting quest as they come, and does not add them up.
void setAndSendWhole(const std::string& uid, double value) {
    AbstractService::scalars().setScalar(uid, value);
    AbstractService::scalars().addMockScalar(uid, value);
}

bool isCollected(const game::QuestType& quest) {
    return AbstractService::scalars().getScalar(quest.uid) == GameConstants::QUEST_STATE_COLLECTED;
}

} // namespace

const game::QuestType* QuestService::getQuest(const std::string& uid) {
    return model::Model::instance().questCodec().find(uid);
}

const game::QuestType* QuestService::requireQuest(const std::string& uid) {
    const auto* quest = getQuest(uid);
    if (!quest)
        fail(GameStatus::ERROR, uid);
    return quest;
}

void QuestService::start(const std::string& uid) {
    const auto* quest = requireQuest(uid);
    if (!quest || (scalars().getScalar(uid) != 0 && !quest->hasTag("@REPEATABLE")))
        return;

    scalars().addScalar(uid, 1);
    for (const auto* step : quest->steps) {
        if (step->key.empty())
            return fail(GameStatus::CONDITION_KEY_MISSING);
        scalars().addScalar(step->uid, 0);
        if (step->type == "ADD_MORE")
            setAndSendWhole(ConditionService::BASELINE + step->uid, scalars().getScalar(step->key));
    }
    // The end is an absolute time: started at 1000 with a duration of 600, it is 1600.
    if (const auto own = Deadline::of(*quest); own.duration > 0)
        setAndSendWhole(own.scalar, nowInSeconds() + own.duration);
    // The line's clock starts with the first of its quests to start. Later ones find an end other
    // than 0, and neither extend it nor overwrite a bought-out mark.
    if (const auto line = Deadline::ofLine(*quest); line.duration > 0 && line.end() == 0)
        setAndSendWhole(line.scalar, nowInSeconds() + line.duration);
}

void QuestService::validate(const std::string& uid) {
    const auto* quest = requireQuest(uid);
    if (!quest || isCollected(*quest))
        return;
    // Steps are judged before the time limit, so an incomplete quest fails even when its time is
    // up, while a complete one that comes too late is left unmarked without a failure.
    for (const auto* step : quest->steps) {
        if (!conditions().isComplete(*step))
            return fail(GameStatus::ERROR, step->toString() + " returned incomplete");
    }
    // The mark of a quest that was bought out reads as long over, and that one is complete already.
    if (!Deadline::of(*quest).isOver() && !Deadline::ofLine(*quest).isOver())
        markComplete(*quest);
}

void QuestService::markComplete(const game::QuestType& quest) {
    scalars().setScalar(quest.uid, GameConstants::QUEST_STATE_COMPLETE);
    clientStorage().setClientStorageString(LAST_QUEST_COMPLETE_PLACE, player().currentPlace());
}

void QuestService::collect(const std::string& uid) {
    const auto* quest = getQuest(uid);
    // The state leaves COMPLETE further down, before pay() runs, so a second collect of the same
    // completion ends here.
    if (!quest || scalars().getScalar(uid) != GameConstants::QUEST_STATE_COMPLETE)
        return fail(GameStatus::ERROR, uid);

    if (quest->hasTag("@REPEATABLE"))
        resetForRepeat(*quest);
    else
        scalars().setScalar(uid, GameConstants::QUEST_STATE_COLLECTED);
    // resetForRepeat() fails when no group holds the quest, and then the quest's reward is
    // withheld.
    if (isSuccess())
        pay(*quest);
}

void QuestService::resetForRepeat(const game::QuestType& quest) {
    scalars().removeScalar(quest.uid);
    clientStorage().deleteClientStorage(quest.uid);
    // start() adds 0 to a step's scalar, so progress left here would carry over into the next
    // round.
    for (const auto* step : quest.steps) {
        scalars().removeScalar(step->uid);
        scalars().removeScalar(ConditionService::BASELINE + step->uid);
    }
    // This also pays the group's reward, ahead of the quest's own in pay().
    RepeatableQuestService::instance().collectRepeatableQuestByQuest(quest.uid);
}

void QuestService::pay(const game::QuestType& quest) {
    // Both marks are read up front, because the quest's own end is removed before the reward is
    // chosen.
    const bool lineBoughtOut = Deadline::ofLine(quest).isBoughtOut();
    const bool boughtOut = lineBoughtOut || Deadline::of(quest).isBoughtOut();

    // The end goes first, since the reward may start this quest again.
    if (quest.duration > 0)
        scalars().removeScalar(Deadline::of(quest).scalar);
    rewards().reward(boughtOut ? quest.skipReward : quest.reward);

    const auto* line = quest.questLine;
    // The line's reward comes with its last quest, or earlier when the line was bought out. In a
    // line A, B, C, collecting C pays it, and so does collecting B if the line was bought out at
    // B.
    if (line && (lineBoughtOut || (!line->quests.empty() && line->quests.back() == &quest)))
        rewards().reward(line->completionReward);
}

void QuestService::acknowledge(const std::string& uid) {
    if (const auto* quest = requireQuest(uid))
        rewards().reward(quest->questAcknowledgeReward);
}

void QuestService::skipTimedQuest(const std::string& uid) {
    const auto* quest = requireQuest(uid);
    if (!quest || isCollected(*quest))
        return;
    if (!transactions().deduct(quest->skipCost))
        return fail(GameStatus::NOT_ENOUGH_RESOURCES);

    markComplete(*quest);
    // The mark goes on the line's scalar when the line is timed, and otherwise on the quest's own.
    // pay() looks at both and then picks skipReward.
    scalars().setScalar(Deadline::ruling(*quest).scalar, GameConstants::ENDTIME_SKIPPED_OR_DECLINED);
}

void QuestService::declineSkipTimedQuest(const std::string& uid) {
    if (const auto* quest = requireQuest(uid)) {
        // Declining closes the quest as collected without going through pay(), so it brings no
        // reward.
        scalars().setScalar(uid, GameConstants::QUEST_STATE_COLLECTED);
        scalars().removeScalar(Deadline::ruling(*quest).scalar);
    }
}

void QuestService::resolveCondition(const std::string& conditionUid) {
    if (!ConditionService::getCondition(conditionUid))
        fail(GameStatus::ERROR, conditionUid);
}

void QuestService::ffwdTime(double seconds) {
    // Quests without a limit of their own share the scalar of their line. Without this set, a line
    // of three such quests moved by 60 seconds would lose 180.
    std::set<std::string> shifted;
    for (const auto* quest : model::Model::instance().questCodec().getItems()) {
        const auto deadline = quest->duration > 0 ? Deadline::of(*quest) : Deadline::ofLine(*quest);
        // Ends of 0 and 1 mean not running and bought out, and shifting them would destroy that
        // meaning.
        if (deadline.end() > GameConstants::ENDTIME_SKIPPED_OR_DECLINED &&
            shifted.insert(deadline.scalar).second)
            scalars().setScalar(deadline.scalar, deadline.end() - seconds);
    }
}

void RepeatableQuestService::startRepeatableQuest(const std::string& groupUid, const Strings& completed) {
    const auto* group = findRow<game::RepeatableQuestType>("RepeatableQuests", groupUid);
    if (!group)
        return fail(GameStatus::META_NOT_FOUND, groupUid);

    auto candidates = group->quests;
    for (const std::string& uid : completed) {
        if (const auto done = std::ranges::find(candidates, QuestService::getQuest(uid));
            done != candidates.end())
            candidates.erase(done);
    }
    if (candidates.empty() && !group->quests.empty())
        return fail(GameStatus::ERROR, "No quests to start!");

    // The scalar is in milliseconds and repeatTimer in seconds. With a timer of 60 and the last
    // collection 50,000 ms ago, 50,000 < 60,000, so nothing starts yet, and no failure is
    // recorded.
    const double last = scalars().getScalar(groupUid);
    if (last == game::RepeatableQuestType::REPEATABLE_ACTIVE ||
        (last != 0 && now() - last < group->repeatTimer * 1000.0))
        return;
    stamp(groupUid, game::RepeatableQuestType::REPEATABLE_ACTIVE);
    if (!candidates.empty())
        rewards().reward("1*" + candidates[platform::Random::below(std::ssize(candidates))]->uid);
}

void RepeatableQuestService::collectRepeatableQuest(const std::string& groupUid) {
    const auto* group = findRow<game::RepeatableQuestType>("RepeatableQuests", groupUid);
    if (!group)
        return fail(GameStatus::META_NOT_FOUND, groupUid);
    // Replaces the active mark with the present time, from which startRepeatableQuest() measures
    // the wait.
    stamp(groupUid, now());
    rewards().reward(group->reward);
}

void RepeatableQuestService::collectRepeatableQuestByQuest(const std::string& questUid) {
    if (questUid.empty())
        return fail(GameStatus::QUEST_NOT_FOUND, questUid);
    const auto* pools = contentTable<game::RepeatableQuestCodec>("RepeatableQuests");
    const auto* group = pools ? pools->getRepeatablebyQuest(questUid) : nullptr;
    if (!group)
        return fail(GameStatus::META_NOT_FOUND, questUid);
    collectRepeatableQuest(group->uid);
}

/// A set does not travel in the reply, so the client's copy is written here.
void RepeatableQuestService::stamp(const std::string& groupUid, double value) {
    scalars().setScalar(groupUid, value);
    model::player().setScalar(groupUid, value);
}

} // namespace mirel::localserver
