/*
 * Turns quests into batches of steps and counts those steps as the player acts. addBatch counts a
 * step once for what the player already has and files it, if still open, under the events that can
 * move it; report looks an event up there and sends the steps found through countStep, setCount
 * and completeStep. Progress is kept in the player's scalars under the condition's uid, so quests
 * sharing a condition share its count. The last step to complete takes its batch out of the
 * tracking before the handler hears of it. Handlers may re-enter the tracker, so steps are held by
 * pointers that keep their batch alive.
 */
#include "model/condition/ConditionManager.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "foundation/ICommandCall.h"
#include "foundation/Log.h"
#include "model/Model.h"
#include "model/content/QuestStep.h"
#include "model/content/QuestType.h"
#include "model/player/InventoryChecker.h"
#include "model/player/PlaceModel.h"
#include "model/player/PlayerQuests.h"

#include <algorithm>

namespace mirel::model {

using game::QuestStep;
using game::QuestType;

namespace {

constexpr std::string_view REQUIREMENT_OPERATORS[] = {"*", "=", "<", ">"};

// A condition without a location counts everywhere.
bool countsHere(const QuestStep& condition) {
    return condition.location.empty() || condition.location == Model::instance().placeModel().currentPlace();
}

/// The blank keeps "USE" of "_ENDx" apart from "USE_END" of "x".
std::string lookupKey(std::string_view progressType, std::string_view key) {
    return fmt::format("{} {}", progressType, key);
}

// The first operator found splits the entry and what follows it is the scalar: "3*wood" gives
// "wood". An entry without an operator is the scalar itself.
std::string scalarOfRequirement(const std::string& entry) {
    for (const auto comparison : REQUIREMENT_OPERATORS)
        if (contains(entry, comparison))
            return split(entry, comparison)[1];
    return entry;
}

/// The uids of the scalar rows that a key beginning with "@" stands for.
Strings scalarsTagged(const std::string& key) {
    Strings uids;
    if (key.starts_with('@'))
        for (const auto* row : Model::instance().playerScalarCodec().getListByTag(key))
            uids.push_back(row->uid);
    return uids;
}

/// The events on which a step has to be counted again.
Strings lookupKeysOf(const ActiveConditionBatchStep& step) {
    std::string_view progressType = step.type();
    Strings keys;
    // A requirement is a list and is filed once per entry: "2*wood 1*stone" waits under "ITEM
    // wood" and "ITEM stone".
    if (progressType == ConditionManager::CONDITION_TYPE_REQUIREMENT) {
        for (const auto& entry : split(step.key(), " "))
            keys.push_back(lookupKey(ConditionManager::CONDITION_TYPE_ITEM, scalarOfRequirement(entry)));
        return keys;
    }
    // Arriving items are reported as "ITEM", so under its own type this step would not be found.
    if (progressType == ConditionManager::CONDITION_TYPE_ADD_MORE)
        progressType = ConditionManager::CONDITION_TYPE_ITEM;
    for (const auto& key : step.key().starts_with('@') ? scalarsTagged(step.key()) : Strings{step.key()})
        keys.push_back(lookupKey(progressType, key));
    return keys;
}

// A tag adds up its rows: 2 of one and 3 of another add 5 to the tag's own scalar. For a plain key
// the loop adds nothing.
double amountHeld(const std::string& key) {
    double amount = player().getTrueScalar(key);
    for (const auto& uid : scalarsTagged(key))
        amount += player().getTrueScalar(uid);
    return amount;
}

std::int32_t currentCount(const ActiveConditionBatchStep& step) {
    return toInt(player().getTrueScalar(step.uid()));
}

/// By true amounts: nothing counts the step again when a fly-out item lands.
bool requirementsHold(const std::string& list) {
    return !InventoryChecker::instance().checkHasInventoryList(split(list, " "),
                                                               InventoryChecker::Amounts::TRUE_AMOUNTS);
}

/// The condition that starts `quest` by itself; null when it has none or has been started by it.
QuestStep* startConditionOf(const QuestType& quest) {
    // For a quest "q1" this is the condition "start_condition_q1" with the reward "1*q1"; a scalar
    // above 0 under that uid means it has been met.
    const auto uid = "start_condition_" + quest.uid;
    if (quest.startCondition.empty() || player().getScalar(uid) > 0)
        return nullptr;

    auto& condition = Model::instance().questStepCodec().getQuestStep(uid);
    condition.key = quest.startCondition;
    condition.type = ConditionManager::CONDITION_TYPE_REQUIREMENT;
    // countStep makes a requirement's count 0 or 1, so this is reached as soon as the list holds.
    condition.count = 1;
    const auto reward = "1*" + quest.uid;
    // The codec keeps the row, so a later setup meets it again and must not add the reward twice.
    if (!contains(condition.reward, reward))
        condition.reward.push_back(reward);
    return &condition;
}

std::shared_ptr<ActiveConditionBatch> makeBatch(const IConditionContainer& container) {
    auto batch = std::make_shared<ActiveConditionBatch>();
    batch->tags = container.getTags();
    batch->uid = container.getUID();
    batch->type = container.getType();
    for (const auto* condition : container.getConditions()) {
        // The hidden quest takes just the conditions of this place. Any other quest keeps those of
        // other places too, so that it cannot complete without them.
        if (batch->uid == ConditionManager::GATED_MASTER && !countsHere(*condition))
            continue;
        // Numbered from 1 by place in the batch, so a condition left out above leaves no gap.
        const auto index = static_cast<std::int32_t>(batch->steps.size()) + 1;
        batch->steps.push_back(std::make_unique<ActiveConditionBatchStep>(*batch, *condition, index));
    }
    return batch;
}

} // namespace

Strings ConditionManager::getConditionUIDsByProgressType(std::string_view progressType,
                                                         std::string_view key) const {
    Strings uids;
    for (const auto& step : findSteps(progressType, key))
        if (!contains(uids, step->uid()))
            uids.push_back(step->uid());
    return uids;
}

std::shared_ptr<ActiveConditionBatch> ConditionManager::addBatch(const IConditionContainer& container) {
    if (_batches.contains(container.getUID())) {
        Log::warn("batch was already in batches: not adding again. uid == " + container.getUID());
        return nullptr;
    }
    if (!isApplicable(container))
        return nullptr;

    const auto batch = makeBatch(container);
    // The batch holds all its steps before the first is counted: completeStep asks whether all are
    // complete, and would finish a half-filled batch too early.
    for (const auto& step : batch->steps) {
        countStep(*step, Occasion::REVIEW);
        _conditionHandler.batchStepInit(*step);
        if (!step->isComplete)
            watch(StepPtr(batch, step.get()));
    }
    // If the first count met every step, completeStep has already called batchCompleted, and the
    // batch is returned without having become active.
    if (!batch->isComplete) {
        // Active before the handler hears of it, since what the handler does may already complete it.
        _batches[batch->uid] = batch;
        _conditionHandler.batchAdded(*batch);
    }
    return batch;
}

void ConditionManager::removeBatch(const IConditionContainer& container) {
    const auto* batch = _batches.find(container.getUID());
    if (!batch)
        return;
    // The lookup table shares ownership of the batch, so erasing the batch alone would leave its
    // steps to be found and counted.
    for (const auto& step : (*batch)->steps)
        unwatch(*step);
    _batches.erase(container.getUID());
}

bool ConditionManager::isApplicable(const IConditionContainer& container) const {
    return std::ranges::any_of(container.getConditions(),
                               [](const QuestStep* condition) { return countsHere(*condition); });
}

void ConditionManager::skipStep(std::string_view conditionUid) {
    for (const auto& [uid, batch] : _batches) {
        const auto found = std::ranges::find(batch->steps, conditionUid, &ActiveConditionBatchStep::uid);
        if (found != batch->steps.end()) {
            // Completing the step may erase its batch from the map being walked, hence the shared
            // hold and the immediate return.
            const StepPtr step(batch, found->get());
            return setCount(*step, toInt(step->count()), ServerReport::OFF);
        }
    }
}

// Leaves _init as it is, so a later setupQuests runs with isInitializing already false.
void ConditionManager::reset() {
    _batches.clear();
    _batchStepInverseLookup.clear();
    _lookupKeys.clear();
    player().quests().resetQuests();
}

void ConditionManager::setupQuests() {
    setupGatedMaster();
    for (const auto& [uid, state] : player().getQuestScalars()) {
        if (state >= QuestType::COMPLETE)
            continue;
        // With its steps done, such a quest has nothing left to count and goes to the quest book
        // without a batch.
        const bool awaitsCollection = state >= QuestType::STEPS_COMPLETED;
        if (awaitsCollection ||
            (!isQuestOutOfTime(uid) && addBatch(Model::instance().questCodec().getQuest(uid))))
            player().quests().checkQuestState(uid);
    }
    _init = false;
}

void ConditionManager::setupGatedMaster() {
    auto& quests = Model::instance().questCodec();
    auto& master = quests.getQuest(GATED_MASTER);
    master.uid = GATED_MASTER;
    // Assigned rather than appended, so that another setup starts from a fresh list.
    master.steps = Model::instance().questStepCodec().getListByTag("@GATE");
    for (const auto* quest : quests.getItems())
        if (auto* condition = startConditionOf(*quest))
            master.steps.push_back(condition);
    addBatch(master);
}

void ConditionManager::report(std::string_view progressType, std::string_view key) {
    Strings counted;
    // This list is a copy, since counting a step may change the table it was looked up in.
    for (const auto& step : findSteps(progressType, key)) {
        // Counting an earlier step may have completed this one, or dropped its quest.
        if (!isWatched(*step))
            continue;
        // Quests that share a condition share its count, which one event must raise only once.
        const bool isRepeat = contains(counted, step->uid());
        counted.push_back(step->uid());
        // With a shared count of 2 out of 3, the first step raises it to 3, completes and tells
        // the server; the second finds 3 reached and completes without a second report.
        countStep(*step, isRepeat ? Occasion::REVIEW : Occasion::EVENT);
    }
}

void ConditionManager::serverCounted(std::string_view conditionUid) {
    completeCounted([conditionUid](const ActiveConditionBatchStep& step) {
        return step.uid() == conditionUid && !contains(step.batch().tags, "@GUIDED");
    });
}

void ConditionManager::guidedSceneEnded(std::string_view sceneUid) {
    completeCounted([sceneUid](const ActiveConditionBatchStep& step) { return step.key() == sceneUid; });
}

// The count is read here and not raised. Unlike findSteps, this does not ask for the current
// place.
void ConditionManager::completeCounted(const std::function<bool(const ActiveConditionBatchStep&)>& picked) {
    std::vector<StepPtr> done;
    for (const auto& [uid, batch] : _batches)
        for (const auto& step : batch->steps)
            if (step->type() == CONDITION_TYPE_HOG_END && isWatched(*step) && picked(*step) &&
                currentCount(*step) >= step->count())
                done.emplace_back(batch, step.get());
    // Completing one may complete its quest, which drops the batch.
    for (const auto& step : done)
        if (isWatched(*step))
            completeStep(*step, ServerReport::OFF);
}

std::vector<ConditionManager::StepPtr> ConditionManager::findSteps(std::string_view progressType,
                                                                   std::string_view key) const {
    const auto found = _batchStepInverseLookup.find(lookupKey(progressType, key));
    if (found == _batchStepInverseLookup.end())
        return {};
    // The place is tested at each lookup, so steps of other places stay filed and count once the
    // player is there.
    auto steps = found->second;
    std::erase_if(steps, [](const StepPtr& step) { return !countsHere(step->condition()); });
    return steps;
}

void ConditionManager::watch(const StepPtr& step) {
    const auto& keys = _lookupKeys[step.get()] = lookupKeysOf(*step);
    for (const auto& key : keys) {
        auto& steps = _batchStepInverseLookup[key];
        // A requirement that names one scalar twice yields the same key twice, but the step is
        // filed under it once.
        if (!contains(steps, step))
            steps.push_back(step);
    }
}

void ConditionManager::unwatch(const ActiveConditionBatchStep& step) {
    // Taking the keys out ends isWatched for this step and makes a second call do nothing.
    const auto keys = _lookupKeys.extract(&step);
    if (keys.empty())
        return;
    for (const auto& key : keys.mapped()) {
        auto& steps = _batchStepInverseLookup[key];
        std::erase_if(steps, [&step](const StepPtr& other) { return other.get() == &step; });
        if (steps.empty())
            _batchStepInverseLookup.erase(key);
    }
}

void ConditionManager::countStep(ActiveConditionBatchStep& step, Occasion occasion) {
    const auto current = currentCount(step);
    // A count once reached stays reached, even if the items have since been spent. The server is
    // not told again.
    if (current >= step.count())
        return completeStep(step, ServerReport::OFF);

    // For types not handled below, an event adds 1 and a review leaves the count alone. The types
    // below are measured afresh on either occasion.
    double count = current + (occasion == Occasion::EVENT ? 1.0 : 0.0);
    if (step.type() == CONDITION_TYPE_ITEM)
        count = amountHeld(step.key());
    else if (step.type() == CONDITION_TYPE_ADD_MORE)
        count = amountHeld(step.key()) - step.initCount;
    else if (step.type() == CONDITION_TYPE_REQUIREMENT)
        count = requirementsHold(step.key()) ? 1 : 0;
    // Holding 12 of a wanted 10 is stored as 10, which setCount takes as the target reached.
    setCount(step, toInt(std::min(count, step.count())), ServerReport::ON);
}

void ConditionManager::setCount(ActiveConditionBatchStep& step, std::int32_t count,
                                ServerReport serverReport) {
    const auto target = toInt(step.count());
    count = std::min(count, target);
    // An unchanged count is neither stored nor announced, but still completes the step below if it
    // equals the target.
    if (count != currentCount(step)) {
        player().setScalar(step.uid(), count);
        _conditionHandler.batchStepProgress(step);
    }
    if (count == target)
        completeStep(step, serverReport);
}

void ConditionManager::completeStep(ActiveConditionBatchStep& step, ServerReport serverReport) {
    step.isComplete = true;
    // This may drop the table's last hold on the batch, so the caller must own it while this
    // method runs.
    unwatch(step);
    if (serverReport == ServerReport::ON)
        shell::playerCommand("player.condition.resolve")->param("conditionId", step.uid()).call();

    auto& batch = step.batch();
    if (batch.isComplete || !std::ranges::all_of(batch.steps, &ActiveConditionBatchStep::isComplete))
        return;
    // Marked and erased before the handler runs, so that a call coming back from it cannot
    // complete the batch twice and finds its uid free.
    batch.isComplete = true;
    _batches.erase(batch.uid);
    _conditionHandler.batchCompleted(batch);
}

} // namespace mirel::model
