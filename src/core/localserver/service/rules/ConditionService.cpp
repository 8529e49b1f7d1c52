/*
 * Tracks quest steps in the player's scalars and pays their rewards. Progress arrives in two ways:
 * other services report events through fulfill and fulfillAll, and the client claims a step
 * through validate or buys it with skipStep. These paths meet in reward, which raises the step's
 * scalar to its full count, and that scalar is what later calls read to see that a step has been
 * paid.
 */
#include "core/localserver/service/rules/ConditionService.h"

#include "core/localserver/service/InventoryService.h"
#include "core/localserver/service/PlayerService.h"
#include "core/localserver/service/reward/RewardService.h"
#include "core/localserver/service/rules/QuestService.h"
#include "model/Model.h"
#include "model/content/QuestType.h"

namespace mirel::localserver {

const game::QuestStep* ConditionService::getCondition(const std::string& uid) {
    return model::Model::instance().questStepCodec().find(uid);
}

// A claim for a step that is already paid ends without a failure, so a repeated one changes
// nothing. A step of a type not tested below, such as "USE", gets neither payment nor failure
// here.
void ConditionService::validate(const std::string& uid) {
    if (constexpr std::string_view START = "start_condition_"; uid.starts_with(START))
        return validateStartCondition(uid, after(uid, START));

    const auto* step = getCondition(uid);
    if (!step)
        return fail(GameStatus::ERROR, uid);
    if (isPaid(*step))
        return;
    // The key of such a step is a list of requirements separated by spaces. Once past this test
    // they are met, so the condition below needs no second check.
    if (step->type == "REQUIREMENT" && !inventory().meetsRequirements(split(step->key, " ")))
        return fail(GameStatus::ERROR, step->key);

    // For these two types the claim is enough while the count is not reached; "ADD_MORE" and
    // "ITEM" are checked against the player's scalars.
    const bool takenOnTrust =
        step->type == GameConstants::BUILDING_BOOST || step->type == GameConstants::BUILDING_PLACE;
    if (step->type == "REQUIREMENT" || (takenOnTrust && scalars().getScalar(uid) < step->count) ||
        (step->type == "ADD_MORE" && addedSinceStart(*step) >= step->count) ||
        (step->type == "ITEM" && held(step->key) >= step->count))
        reward(uid);
}

void ConditionService::validateStartCondition(const std::string& uid, const std::string& questUid) {
    const auto* quest = QuestService::getQuest(questUid);
    // The scalar under the full uid, prefix included, marks the quest as started. Unlike a paid
    // step, a second start is a failure.
    if (scalars().getScalar(uid) > 0)
        return fail(GameStatus::ERROR, uid);
    if (!quest)
        return fail(GameStatus::ERROR, questUid);
    if (!inventory().meetsRequirements(split(quest->startCondition, " ")))
        return fail(GameStatus::ERROR, quest->startCondition);

    scalars().setScalar(uid, 1);
    rewards().reward(questUid);
}

// A step without a skip cost cannot be skipped, and one already paid ends before anything is
// deducted.
void ConditionService::skipStep(const std::string& uid) {
    const auto* step = getCondition(uid);
    if (!step)
        return fail(GameStatus::META_NOT_FOUND, uid);
    if (step->skipCost.empty())
        return fail(GameStatus::CONDITION_SKIP_COST_MISSING, uid);
    if (isPaid(*step))
        return;
    if (!transactions().deduct(step->skipCost))
        return fail(GameStatus::NOT_ENOUGH_RESOURCES);

    reward(uid);
}

// Sets the count instead of adding to it, so a step skipped at 2 of 5 lands on 5. It does not look
// for an earlier payment; the callers in this class do that first.
void ConditionService::reward(const std::string& uid) {
    const auto* step = getCondition(uid);
    if (!step)
        return fail(GameStatus::ERROR, uid);
    scalars().setScalar(uid, step->count);
    rewards().reward(step->reward);
}

void ConditionService::fulfill(const std::string& uid, std::string_view type, const model::BaseItem& row,
                               const std::string& keyOverride) {
    if (uid.empty())
        return;
    const auto* step = getCondition(uid);
    if (!step)
        return fail(GameStatus::ERROR, uid);
    // An override widens the match and does not replace it: a step keyed "BAKERY:BREAD" matches
    // that one recipe, while a step keyed "BAKERY" still matches by the row's uid.
    const bool keyMatches =
        (!keyOverride.empty() && step->key == keyOverride) || step->key == row.uid || row.hasTag(step->key);
    if (step->type != type || !keyMatches || !(scalars().getScalar(uid) < step->count))
        return;

    // With a count of 3, the third event reaches equality and pays, and a fourth is stopped by the
    // test above. This is what keeps the payment to one.
    scalars().addScalar(uid, 1);
    if (scalars().getScalar(uid) == step->count)
        reward(uid);
}

void ConditionService::fulfillAll(std::string_view type, const model::BaseItem& row) {
    for (const std::string& uid : getConditions())
        fulfill(uid, type, row);
}

bool ConditionService::isComplete(const game::QuestStep& step) const {
    // A scene's "HOG_END" is counted by the game server, whose grants bring the count here.
    const Strings counted = {"ADD_MORE", "ITEM",     "REQUIREMENT",    "USE",           "USE_END", "SEQ_END",
                             "CRAFT",    "BUILDING", "BUILDING_PLACE", "BUILDING_BOOST", "HOG_END"};
    if (step.type == "ADD_MORE" &&
        (scalars().getScalar(step.key) == step.count || addedSinceStart(step) >= step.count))
        return true;
    return contains(counted, step.type) && scalars().getScalar(step.uid) == step.count;
}

// A count of 0 does not qualify as paid, because a scalar of 0 would already reach it.
bool ConditionService::isPaid(const game::QuestStep& step) const {
    return step.count > 0 && scalars().getScalar(step.uid) >= step.count;
}

// With 12 held now and a baseline of 5, the answer is 7. Spending lowers it again.
double ConditionService::addedSinceStart(const game::QuestStep& step) const {
    return scalars().getScalar(step.key) - scalars().getScalar(BASELINE + step.uid);
}

// For a tag, the total is the scalar of the tag itself plus those of the items that carry it. Any
// other uid is a single lookup.
double ConditionService::held(const std::string& uidOrTag) const {
    double total = scalars().getScalar(uidOrTag);
    if (contains(uidOrTag, "@")) {
        for (const auto* item : model::Model::instance().playerScalarCodec().getListByTag(uidOrTag))
            total += scalars().getScalar(item->uid);
    }
    return total;
}

} // namespace mirel::localserver
