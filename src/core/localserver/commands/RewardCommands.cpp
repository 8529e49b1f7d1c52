/*
 * Pays rewards that were waiting for an action of the player: buckets, delayed and sequenced
 * rewards, selections, gifts, acknowledgements and level-ups. Most commands hand an id to a reward
 * service. The acknowledgements and the level-up decide here, with a scalar as their guard: they
 * test it, change it, and only then pay, so that a repeated request finds the changed value.
 */
#include "core/localserver/commands/RewardCommands.h"

#include "core/localserver/ContentTables.h"
#include "core/localserver/service/PlayerService.h"
#include "core/localserver/service/reward/RewardService.h"
#include "core/localserver/service/rules/RewardSelectionService.h"
#include "model/Model.h"
#include "model/content/ConversationData.h"
#include "model/content/CoreCodecs.h"
#include "model/content/CutsceneType.h"
#include "model/content/LevelGraduationCodec.h"
#include "model/content/NoticeType.h"
#include "model/reward/RewardModule.h"

namespace mirel::localserver {

void ProcessCurrentLocationBucketCommand::run() {
    rewards().processLocationBucketReward();
}

void BucketRewardCommand::run() {
    rewards().processBucketReward(textArg("targetId"));
}

void RemoveBucketActionCommand::run() {
    rewards().removeBucketAction(textArg("objectUID"), textArg("actionId"), true);
    // The remaining actions of the object are processed only once the removal has succeeded.
    if (isSuccess())
        rewards().processBucketActions(textArg("objectUID"), false);
}

void ApplyDelayedRewardCommand::run() {
    rewards().processDelayedReward();
}

void ApplySequencedRewardCommand::run() {
    // Checked first, so that an unknown uid is reported as META_NOT_FOUND and never reaches the
    // sequence.
    if (!model::RewardModule::instance().rewardCodec().contains(textArg("rewardUID")))
        return fail(GameStatus::META_NOT_FOUND);
    rewards().processSequenceReward(textArg("rewardUID"));
}

void CheatPlayerRewardCommand::run() {
    rewards().reward(textArg("value"));
}

void RewardSelectionItemCommand::run() {
    RewardSelectionService::instance().rewardItem(textArg("uid"));
}

void RewardSelectionAllCommand::run() {
    RewardSelectionService::instance().rewardAllItems(textArg("uid"));
}

void RewardGift::run() {
    GiftingService::instance().rewardGift(textArg("giftUID"), textArg("requestID"));
}

void AcknowledgeConversationCommand::run() {
    const std::string uid = requiredTextArg("conversationId");
    // Done before the test below, so a conversation that was completed earlier still leaves the
    // pending list.
    rewards().removePendingConversation(uid);
    if (scalars().getScalar(uid) == game::ConversationData::COMPLETE)
        return;

    scalars().setScalar(uid, game::ConversationData::COMPLETE);
    // A conversation without a content row stays marked as complete and pays nothing.
    if (const auto* conversation = findRow<game::ConversationData>("Conversation", uid))
        rewards().reward(conversation->reward);
}

void AcknowledgeNoticeCommand::run() {
    constexpr double NEVER_AGAIN = 2000;
    const std::string uid = textArg("noticeId");
    // Exactly 1 means that the notice awaits its acknowledgement. Both values written below differ
    // from 1, so a second acknowledgement pays nothing.
    if (scalars().getScalar(uid) != 1)
        return;

    const auto* notice = model::Model::instance().noticeCodec().find(uid);
    // A notice with `showOnce` "true", in any letter case, gets 2000; others, and a notice without
    // content, go back to 0.
    scalars().setScalar(uid, notice && equalsIgnoreCase(notice->showOnce, "true") ? NEVER_AGAIN : 0);
    if (notice)
        rewards().reward(notice->reward);
}

void AcknowledgeCutsceneCommand::run() {
    const auto* cutscene = findRow<game::CutsceneType>("MovieClip", textArg("movieClipId"));
    if (!cutscene)
        return fail(GameStatus::META_NOT_FOUND);
    // Zero means that no showing of this cutscene awaits its reward.
    if (scalars().getScalar(cutscene->uid) == 0)
        return;

    scalars().removeScalar(cutscene->uid);
    rewards().reward(cutscene->completeReward);
}

void PlayerLevelupCommand::run() {
    auto& levels = model::Model::instance().levelGraduationCodec();
    // Finds the level that the XP has earned. With end XP of 100, 250 and 500 for levels 1 to 3 of
    // 4, an XP of 300 passes the first two and stops at 3. Reaching the end XP exactly is enough,
    // and the length check ends the search at the last level.
    std::uint32_t earned = 1;
    while (earned < levels.getLength() && levels.getLevel(earned).endXp <= scalars().getScalar("XP"))
        ++earned;
    // Read before the increase, because the reward belongs to the level that is being left: going
    // from 2 to 3 pays the `lvlReward` of level 2. From level 0 nothing is paid.
    const double level = scalars().getScalar("LEVEL");
    if (level >= earned)
        return fail(GameStatus::PLAYER_CANNOT_LEVELUP);

    scalars().addScalar("LEVEL", 1);
    if (level >= 1)
        rewards().reward(levels.getLevel(toUint(level)).lvlReward);
    // A fault in a level's reward must not hold the player at that level for good.
    commandContext().setResult(ServiceResult::build());
}

} // namespace mirel::localserver
