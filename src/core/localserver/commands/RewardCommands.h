/*
 * Declares one command type for each way in which a waiting reward is paid out. The types hold no
 * data; what is still owed lives in the player's scalars and in the reward services, so a new
 * command object can carry on where another stopped. All are run through the `run()` of
 * AbstractCommand.
 */
#pragma once

#include "core/localserver/AbstractCommand.h"

/// The actions that pay what was held back, chosen or shown to the player.
namespace mirel::localserver {

class ProcessCurrentLocationBucketCommand final : public AbstractCommand {
    void run() override;
};

class BucketRewardCommand final : public AbstractCommand {
    void run() override;
};

class RemoveBucketActionCommand final : public AbstractCommand {
    void run() override;
};

class ApplyDelayedRewardCommand final : public AbstractCommand {
    void run() override;
};

class ApplySequencedRewardCommand final : public AbstractCommand {
    void run() override;
};

class CheatPlayerRewardCommand final : public AbstractCommand {
    void run() override;
};

class RewardSelectionItemCommand final : public AbstractCommand {
    void run() override;
};

class RewardSelectionAllCommand final : public AbstractCommand {
    void run() override;
};

class RewardGift final : public AbstractCommand {
    void run() override;
};

class AcknowledgeConversationCommand final : public AbstractCommand {
    void run() override;
};

class AcknowledgeNoticeCommand final : public AbstractCommand {
    void run() override;
};

class AcknowledgeCutsceneCommand final : public AbstractCommand {
    void run() override;
};

// Raises LEVEL by one in a run, however much XP there is, so a player who is two levels behind
// needs two runs.
class PlayerLevelupCommand final : public AbstractCommand {
    void run() override;
};

} // namespace mirel::localserver
