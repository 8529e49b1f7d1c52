/*
 * Runs a building's sequence as a cycle of wait, action and collection, driven by commands and by
 * end times that are compared with the clock. useBuildable turns a waiting or paused record into a
 * busy one, collect pays it out and sets the wait of the step that follows, and boost and pause
 * move the timers in between. The record holds everything shared between commands: its state, the
 * step number counted from 1 (major), the collections made in that step (repeatCount) and both end
 * times. Failures are recorded rather than thrown, so callers look at null, false or isSuccess
 * before they go on.
 */
#include "core/localserver/ContentTables.h"
#include "core/localserver/service/InventoryService.h"
#include "core/localserver/service/PlaceService.h"
#include "core/localserver/service/reward/RewardService.h"
#include "core/localserver/service/rules/BuildableService.h"
#include "core/localserver/service/rules/ConditionService.h"
#include "foundation/Log.h"
#include "model/Model.h"
#include "model/content/ActionType.h"
#include "model/content/BuildSequence.h"
#include "model/content/Buildable.h"
#include "model/content/Consumable.h"
#include "model/content/CoreCodecs.h"
#include "model/content/CraftingType.h"
#include "model/content/MiniMarketType.h"

#include <cmath>

/// The half of `BuildableService` that runs build sequences.
namespace mirel::localserver {
namespace {

/// The client's timer and this clock never agree exactly.
constexpr double EARLY_COLLECT_SECONDS = 5;

// WAIT and READY both mean that no action has started; a boost turns the first into the second.
// Neither state proves that the wait is over, so useBuildable compares the end time as well.
bool isIdle(const BuildableModel& record) {
    return record.state() == GameConstants::BUILDABLE_STATE_WAIT ||
           record.state() == GameConstants::BUILDABLE_STATE_READY;
}

} // namespace

BuildableModel* BuildableService::getRecord(ObjectId id) const {
    BuildableModel* record = getBuildableObjectById(id);
    if (!record)
        fail(GameStatus::BUILDABLE_NOT_FOUND, id);
    return record;
}

const game::Buildable* BuildableService::getBuildable(const std::string& buildableUid) {
    const auto* type = model::Model::instance().buildableCodec().find(buildableUid);
    if (!type)
        fail(GameStatus::META_NOT_FOUND, buildableUid);
    return type;
}

// Steps are counted from 1 in the record and from 0 in the list, so major 3 reads steps[2]. The
// range test has to come before the indexing: major 0, or 5 in a sequence of four, ends as
// SEQUENCE_UNDEFINED.
const game::SequenceStep* BuildableService::getSequenceStep(const BuildableModel& record) {
    const auto* type = getBuildable(record.buildableUID());
    if (!type)
        return nullptr;
    if (!type->sequence)
        fail(GameStatus::ERROR);
    else if (record.major() < 1 || record.major() > std::ssize(type->sequence->steps))
        fail(GameStatus::SEQUENCE_UNDEFINED, record.toValue());
    else if (const auto* step = type->sequence->steps[record.major() - 1]; !step->isDefined)
        fail(GameStatus::SEQUENCE_UID_INVALID, step->uid);
    else
        return step;
    return nullptr;
}

// The parameter is held as one string, so "CRAFTING:BREAD" is found by its prefix, removed whole,
// and answered as "BREAD".
std::string BuildableService::getAndRemoveModuleParam(BuildableModel& record, std::string_view prefix) {
    const std::string param = record.findModuleParam(prefix);
    if (!param.empty())
        record.removeModuleParam(param);
    return after(param, ":");
}

// Call this last: it takes a snapshot of the record, and it finds a draw only if the rewards have
// already been paid into the command's result.
void BuildableService::replyWith(const BuildableModel& record) {
    Value data = record.toValue();
    // The wishing well shows what a draw has given.
    if (const Value& drawn = commandContext().getResult().getData()["percentChanceReward"]; !drawn.isNull())
        data.set("percentChanceReward", drawn);
    reply(std::move(data));
}

// Starts the action of an idle building or resumes a paused one; a busy building, or one that
// waits to be collected, is refused.
void BuildableService::useBuildable(ObjectId id) {
    BuildableModel* record = getRecord(id);
    const auto* step = record ? getSequenceStep(*record) : nullptr;
    if (!step)
        return;
    // There is no tolerance here, unlike in payOut. A wait that ends exactly now has passed.
    if (isIdle(*record) && record->endWaitStateTime() > nowInSeconds())
        return fail(GameStatus::ERROR, record->toValue());
    if (!isIdle(*record) && record->state() != GameConstants::BUILDABLE_STATE_PAUSE)
        return fail(GameStatus::BUILDABLE_INVALID_STATE);
    if (!inventory().meetsRequirements(step->requirement))
        fail(GameStatus::CONDITION_NOT_FULFILLED);

    // Only a fresh start pays the step's cost and start reward; a resumed action has had both. The
    // time remaining is in milliseconds while end times are in seconds: 59500 left at 2000000
    // gives floor(2059.5), so 2059. BUSY is set after this choice because isIdle reads the state.
    if (isIdle(*record))
        startAction(*record, *step);
    else
        record->setEndActionStateTime(std::floor((now() + record->timeRemaining()) / 1000));
    record->setState(GameConstants::BUILDABLE_STATE_BUSY);
    // The lookup cannot be null here, since getSequenceStep has already found the same uid.
    conditions().fulfillAll(GameConstants::USE, *getBuildable(record->buildableUID()));
    replyWith(*record);
}

// The cost comes first, so an action that cannot be paid for gets no end time and no start reward.
void BuildableService::startAction(BuildableModel& record, const game::SequenceStep& step) {
    if (!transactions().deduct(step.cost))
        return fail(GameStatus::NOT_ENOUGH_RESOURCES);
    // CraftingService writes this parameter before it calls useBuildable. The recipe's time then
    // replaces the step's own.
    const std::string recipeUid = after(record.findModuleParam(CRAFTING), ":");
    const auto* recipe = findRow<game::CraftingRecipeType>("CraftingRecipe", recipeUid);
    // Both durations are added unscaled to a time in seconds, so they count as seconds here,
    // actionTimeMs included.
    record.setEndActionStateTime(std::floor(now() / 1000) + (recipe ? recipe->time : step.actionTimeMs));
    rewards().reward(step.actionStartReward);
}

// Works in a fixed order: pay, advance the sequence, count the quest conditions, then set the next
// wait. Each stage relies on what the one before has left in the record.
void BuildableService::collect(ObjectId id) {
    BuildableModel* record = getRecord(id);
    const auto* step = record ? getSequenceStep(*record) : nullptr;
    std::string craftedRecipe;
    if (!step || !payOut(*record, *step, craftedRecipe))
        return;

    // Both type and step are taken before the sequence moves on. A "SPAWN" ending gives the record
    // another uid, yet the conditions below must count for the building and step that were
    // collected.
    const game::Buildable& type = *getBuildable(record->buildableUID());
    // With a step repeatCount of 3, the record goes from 0 to 1 to 2, and the third collection
    // finishes the step and resets it to 0. A count of 0 or 1 finishes at the first collection.
    const bool stepDone = record->repeatCount() + 1 >= step->repeatCount;
    record->setRepeatCount(stepDone ? 0 : record->repeatCount() + 1);
    // Only the last step leads to complete; an earlier one just hands over to its successor.
    if (stepDone && record->major() < std::ssize(type.sequence->steps))
        record->setMajor(record->major() + 1);
    else if (stepDone)
        complete(*record, type);

    // One collection can raise up to three events, so each condition is tried against them in turn
    // instead of through fulfillAll. A crafted recipe is matched by a joined key such as
    // "BAKERY:BREAD". The loop must not touch the record, which a "DIE" ending may have removed.
    for (const std::string& condition : getConditions()) {
        if (!isSuccess())
            break;
        conditions().fulfill(condition, GameConstants::USE_END, type);
        if (!craftedRecipe.empty())
            conditions().fulfill(condition, GameConstants::CRAFT, type, type.uid + ":" + craftedRecipe);
        if (stepDone)
            conditions().fulfill(condition, GameConstants::SEQ_END, *step);
    }
    if (!isSuccess())
        return;
    // Looking the building up again by its id shows whether it still exists before the record is
    // used once more. A removed one is answered with an empty value.
    if (!getBuildableObjectById(id))
        return reply({});

    // The step is read anew because major or the uid may have changed, so the wait is that of the
    // coming step. A step still being repeated waits again. A wait of 0 ends at once, and
    // useBuildable accepts it although the state is WAIT.
    if (const auto* next = getSequenceStep(*record)) {
        record->setState(GameConstants::BUILDABLE_STATE_WAIT);
        record->setEndWaitStateTime(nowInSeconds() + next->waitTimeMs);
        replyWith(*record);
    }
}

/// Pays what a collection yields in the record's state, or records why there is nothing to collect.
bool BuildableService::payOut(BuildableModel& record, const game::SequenceStep& step,
                              std::string& craftedRecipe) {
    // Collecting without an action pays the minor reward just for a "STAFF" step or one with a
    // ready action. It answers true either way, so the sequence still advances.
    if (isIdle(record)) {
        if ((step.action && step.action->uid == "STAFF") || !step.readyAction.empty())
            rewards().reward(step.minorReward);
        return true;
    }
    // COLLECT is the state in which a boost leaves a busy building.
    if (record.state() != GameConstants::BUILDABLE_STATE_BUSY &&
        record.state() != GameConstants::BUILDABLE_STATE_COLLECT) {
        fail(GameStatus::BUILDABLE_INVALID_STATE, record.toValue());
        return false;
    }
    // With an end time of 1000, a collection at 996 is 4 seconds early and passes, while one at
    // 994 is 6 early and is refused. Exactly 5 still passes.
    if (const double early = record.endActionStateTime() - nowInSeconds(); early > EARLY_COLLECT_SECONDS) {
        Log::error("BuildableService::collect: trying to collect a buildable" + record.buildableUID() + ": " +
                   toText(early) + "seconds early!");
        fail(GameStatus::BUILDABLE_NOT_READY, record.toValue());
        return false;
    }

    // Taking the parameter off keeps the next action from running on the same recipe and paying
    // for it again. The uid goes back to collect, which needs it for the CRAFT event.
    craftedRecipe = getAndRemoveModuleParam(record, CRAFTING);
    if (const auto* recipe = findRow<game::CraftingRecipeType>("CraftingRecipe", craftedRecipe))
        rewards().reward(recipe->reward);
    const std::string orderUid = getAndRemoveModuleParam(record, MINI_MARKET);
    if (const auto* order = findRow<game::MiniMarketItemType>("MiniMarketItem", orderUid))
        rewards().reward(order->reward);
    // This comes on top of what a recipe or an order has paid.
    rewards().reward(step.minorReward);
    return true;
}

/// Carries out what follows the last step: "DIE", "GOTO=index" or "SPAWN=uid".
void BuildableService::complete(BuildableModel& record, const game::Buildable& type) {
    // The conditions are counted while the record is still the finished building, and a failure
    // there leaves the ending undone.
    conditions().fulfillAll(GameConstants::BUILDING, type);
    if (!isSuccess())
        return;

    const Strings action = split(type.sequence->completeAction, "=");
    if (action[0] == "DIE") {
        // The record must not be used after this; collect checks for it by id.
        places().removeBuildable(record.uid());
    } else if (action[0] == "GOTO") {
        // The index in the content starts at 0 and major at 1, so "GOTO=2" leads to major 3 and
        // "GOTO=0" back to the first step.
        record.setMajor(toInt(toNumber(pieceAt(action, 1)) + 1));
    } else if (action[0] == "SPAWN") {
        // The record keeps its id and becomes another building at its first step. The repeat count
        // needs no reset, as collect has cleared it.
        record.setBuildableUID(pieceAt(action, 1));
        record.setMajor(1);
        record.setTimeRemaining(0);
    } else {
        // The recorded failure makes collect stop before it sets a new wait or replies.
        fail(GameStatus::BUILDABLE_UNKNOWN_ACTION, type.uid);
    }
}

void BuildableService::boostWithConsumable(ObjectId id, const std::string& consumableUid, bool tutorial) {
    BuildableModel* record = getRecord(id);
    const auto* type = record ? getBuildable(record->buildableUID()) : nullptr;
    if (!type)
        return;
    if (tutorial) {
        conditions().fulfillAll(GameConstants::BUILDING_BOOST, *type);
        return replyWith(*record);
    }

    const auto* item = model::Model::instance().consumableCodec().find(consumableUid);
    // A busy building is boosted on its action timer and a waiting one on its wait timer, so this
    // flag also picks the end time below.
    const bool busy = record->state() == GameConstants::BUILDABLE_STATE_BUSY;
    if (!item)
        return fail(GameStatus::META_NOT_FOUND);
    if (!busy && record->state() != GameConstants::BUILDABLE_STATE_WAIT)
        return fail(GameStatus::BUILDABLE_INVALID_STATE);
    if (!item->hasTag("@BOOST"))
        return fail(GameStatus::META_WRONG_TYPE);
    // With less than half a second left there is nothing worth paying for: 0.4 rounds to 0 and the
    // command ends without a charge or a failure.
    if (roundHalfUp((busy ? record->endActionStateTime() : record->endWaitStateTime()) - nowInSeconds()) <= 0)
        return;
    // The charge follows every check above, so a refused boost costs nothing.
    if (!transactions().deduct(item->cost))
        return fail(GameStatus::NOT_ENOUGH_RESOURCES);

    boost(*record, item->flex);
}

// The state moves on however much time is left, but the end time still decides. With an end at
// 1000, a boost of 60 moves it to 940, and collect refuses until 935. A record already in COLLECT
// or READY cannot be boosted again.
void BuildableService::boost(BuildableModel& record, double seconds) {
    if (record.state() == GameConstants::BUILDABLE_STATE_BUSY)
        record.setState(GameConstants::BUILDABLE_STATE_COLLECT);
    else if (record.state() == GameConstants::BUILDABLE_STATE_WAIT)
        record.setState(GameConstants::BUILDABLE_STATE_READY);
    else
        return fail(GameStatus::BUILDABLE_INVALID_STATE);

    ffwdTime(record, seconds);
    if (const auto* type = getBuildable(record.buildableUID()))
        conditions().fulfillAll(GameConstants::BUILDING_BOOST, *type);
    replyWith(record);
}

void BuildableService::pause(ObjectId id) {
    BuildableModel* record = getRecord(id);
    if (!record)
        return;
    if (record->state() != GameConstants::BUILDABLE_STATE_BUSY)
        return fail(GameStatus::BUILDABLE_INVALID_STATE);

    record->setState(GameConstants::BUILDABLE_STATE_PAUSE);
    // Stored in milliseconds, as useBuildable expects it. An overdue action gives a negative
    // value, so after resuming its end still lies in the past and it can be collected at once.
    record->setTimeRemaining(record->endActionStateTime() * 1000 - now());
    replyWith(*record);
}

// Shifts both timers whatever the state is. An end time of 0 counts as not set and stays 0.
void BuildableService::ffwdTime(BuildableModel& record, double seconds) {
    if (record.endActionStateTime() > 0)
        record.setEndActionStateTime(record.endActionStateTime() - seconds);
    if (record.endWaitStateTime() > 0)
        record.setEndWaitStateTime(record.endWaitStateTime() - seconds);
}

} // namespace mirel::localserver
