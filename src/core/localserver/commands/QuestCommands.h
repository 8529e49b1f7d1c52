#pragma once

#include "core/localserver/AbstractCommand.h"

/// The actions on quests and their steps.
namespace mirel::localserver {

class ResolveConditionCommand final : public AbstractCommand {
    void run() override;
};

class ConditionSkipStepCommand final : public AbstractCommand {
    void run() override;
};

class ResolveQuestCommand final : public AbstractCommand {
    void run() override;
};

class CollectQuestCommand final : public AbstractCommand {
    void run() override;
};

class QuestAcknowledgeRewardCommand final : public AbstractCommand {
    void run() override;
};

class SkipTimedQuestCommand final : public AbstractCommand {
    void run() override;
};

class DeclineSkipTimedQuestCommand final : public AbstractCommand {
    void run() override;
};

class StartRepeatableQuestCommand final : public AbstractCommand {
    void run() override;
};

/// The player has learnt the scenes' full-screen button. The save keeps the lesson done on every device, since
/// its one step waits for this scalar, and a phone has no page to tell.
class FinishFullscreenTutorialCommand final : public AbstractCommand {
public:
    static constexpr const char* DONE_SCALAR = "HasFinishedFullscreenTutorial";

private:
    void run() override;
};

} // namespace mirel::localserver
