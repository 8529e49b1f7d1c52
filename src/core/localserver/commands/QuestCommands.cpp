/*
 * Passes the quest actions on to the services that hold the quest rules. The commands only read
 * their arguments, and set no failure of their own, so an unknown id is for the service to judge.
 * The full-screen tutorial is the exception: it is settled here, through one scalar.
 */
#include "core/localserver/commands/QuestCommands.h"

#include "core/localserver/service/rules/ConditionService.h"
#include "core/localserver/service/rules/QuestService.h"

namespace mirel::localserver {

void ResolveConditionCommand::run() {
    conditions().validate(textArg("conditionId"));
}

void ConditionSkipStepCommand::run() {
    conditions().skipStep(textArg("conditionId"));
}

void ResolveQuestCommand::run() {
    QuestService::instance().validate(textArg("questId"));
}

void CollectQuestCommand::run() {
    QuestService::instance().collect(textArg("questId"));
}

void QuestAcknowledgeRewardCommand::run() {
    QuestService::instance().acknowledge(textArg("questId"));
}

void SkipTimedQuestCommand::run() {
    QuestService::instance().skipTimedQuest(textArg("questUID"));
}

void DeclineSkipTimedQuestCommand::run() {
    QuestService::instance().declineSkipTimedQuest(textArg("questUID"));
}

void StartRepeatableQuestCommand::run() {
    // The completed ones arrive as a single text, so "a,b" is handed on as a list of two.
    RepeatableQuestService::instance().startRepeatableQuest(textArg("repeatableID"),
                                                            split(textArg("completedRepeatables"), ","));
}

void FinishFullscreenTutorialCommand::run() {
    // A repeated report stops here and writes nothing.
    if (scalars().getScalar(DONE_SCALAR) >= 1)
        return;

    scalars().setScalar(DONE_SCALAR, 1);
}

} // namespace mirel::localserver
