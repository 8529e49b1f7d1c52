/*
 * Turns the progress of condition batches into quest states, step counts and log entries.
 * ConditionHandler picks a handler by the batch's type and passes the call on; the one for "QUEST"
 * works on the player's quests, client data and scalars.
 */
#include "model/condition/ConditionHandler.h"

#include "base/Numbers.h"
#include "foundation/ICommandCall.h"
#include "foundation/Upward.h"
#include "model/Model.h"
#include "model/condition/ConditionManager.h"
#include "model/content/QuestType.h"
#include "model/player/PlayerQuestProgress.h"
#include "model/player/PlayerQuests.h"

namespace mirel::model {

using game::QuestType;

namespace {

void logQuestAction(const std::string& action) {
    Upward::logGameAction("quest", action, "");
}

} // namespace

void QuestConditionHandler::batchAdded(const ActiveConditionBatch& batch) {
    // A quest that already has a state in the client data keeps it; only an unknown one becomes
    // new. The check below runs for both.
    if (!player().clientData().hasData(batch.uid))
        player().quests().updateQuestState(batch.uid, QuestType::NEW_);
    player().quests().checkQuestState(batch.uid);
}

void QuestConditionHandler::batchStepInit(const ActiveConditionBatchStep& step) {
    player().quests().update(step.batch().uid, step.index(), toUint(player().getScalar(step.uid())));
}

void QuestConditionHandler::batchStepProgress(const ActiveConditionBatchStep& step) {
    const auto& quest = step.batch().uid;
    auto& book = player().quests();
    // Only a quest in regular progress is marked as updated and logged. Counts that arrive while
    // the manager is initializing are not fresh progress, so they change the step below but not
    // the state here.
    if (player().clientData().getIntData(quest) == QuestType::INPOGROGRESS_REGULAR &&
        !Model::instance().conditionManager().isInitializing()) {
        book.updateQuestState(quest, QuestType::UPDATED);
        logQuestAction(quest + "_conditionActive");
    }
    book.update(quest, step.index(), toUint(player().getTrueScalar(step.uid())));
    book.checkQuestState(quest);
}

void QuestConditionHandler::batchCompleted(const ActiveConditionBatch& batch) {
    // A timed quest that has expired, or was skipped or declined, is neither sent for validation
    // nor marked as completed.
    if (isQuestOutOfTime(batch.uid))
        return;

    shell::playerCommand("player.quest.validate")->param("questId", batch.uid).batch();
    // The state goes to the quests and to the scalar under the quest's uid before the check, so
    // that the check runs on the completed state.
    player().quests().updateQuestState(batch.uid, QuestType::STEPS_COMPLETED);
    player().setScalar(batch.uid, QuestType::STEPS_COMPLETED);
    player().quests().checkQuestState(batch.uid);
    logQuestAction(batch.uid + "_conditionComplete");
}

bool isQuestOutOfTime(const std::string& questUid) {
    const auto progress = player().quests().getPlayerQuestProgress(questUid);
    return progress->isTimedQuestExpired() || progress->isTimedQuestSkippedOrDeclined();
}

ConditionHandler::ConditionHandler() {
    _handlers["QUEST"] = std::make_unique<QuestConditionHandler>();
}

void ConditionHandler::batchAdded(const ActiveConditionBatch& batch) {
    handlerOf(batch).batchAdded(batch);
}

void ConditionHandler::batchStepInit(const ActiveConditionBatchStep& step) {
    handlerOf(step.batch()).batchStepInit(step);
}

void ConditionHandler::batchStepProgress(const ActiveConditionBatchStep& step) {
    handlerOf(step.batch()).batchStepProgress(step);
}

void ConditionHandler::batchCompleted(const ActiveConditionBatch& batch) {
    handlerOf(batch).batchCompleted(batch);
}

IConditionHandler& ConditionHandler::handlerOf(const ActiveConditionBatch& batch) {
    auto* handler = _handlers.find(batch.type);
    // Only types registered in the constructor are known; a batch of another type throws instead
    // of being dropped silently.
    if (!handler)
        throw std::logic_error("no condition handler for containers of type " + batch.type);
    return **handler;
}

} // namespace mirel::model
