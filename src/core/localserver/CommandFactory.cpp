/*
 * Maps action names to the command classes that carry them out. A call's constructor asks the
 * table for a command by name, so an unknown action fails there, before it is queued. The
 * developer test works on the name alone and is asked later, when the queue runs the call. The
 * table is constant and no command is shared: every lookup that succeeds builds a fresh one.
 */
#include "core/localserver/CommandFactory.h"

#include "core/localserver/commands/AccountCommands.h"
#include "core/localserver/commands/BuildableCommands.h"
#include "core/localserver/commands/PlayerCommands.h"
#include "core/localserver/commands/PurchaseCommands.h"
#include "core/localserver/commands/QuestCommands.h"
#include "core/localserver/commands/RewardCommands.h"
#include "core/localserver/commands/WorldCommands.h"

#include <fmt/core.h>

namespace mirel::localserver {

namespace {

// Gives every command class the same function type, so that the table can hold a plain pointer per
// class. Command must derive from ICommand and be constructible with no arguments.
template <class Command>
std::unique_ptr<ICommand> make() {
    return std::make_unique<Command>();
}

// One row: a name and the function that builds its command. It holds no command itself, so the
// table constructs nothing until a row is asked for.
struct Entry {
    // Views a string literal in the table, so it stays valid for the whole run.
    std::string_view action;
    std::unique_ptr<ICommand> (*make)();
};

// A new action needs a row here and the header of its class above. Names must be unique, since the
// search stops at the first match. Some names are also spelled out elsewhere and must change
// together with their row: CommandCall::itemSource() compares six of them, such as
// "player.quest.collect", and isDeveloperOnly() names "player.place.ffwdTime". A name that begins
// with "cheat." or "test." is refused outside developer mode by that alone.
constexpr Entry CLASS_MAP[] = {
    {"sql.createSchema", make<CreateSchemaCommand>},
    {"player.content.get", make<PlayerContentGetCommand>},
    {"test.player.content.patch.add", make<AddPermaContentPatchCommand>},
    {"test.player.content.reset", make<RemovePermaContentOverrideCommand>},
    {"sync.userdata", make<UserDataSyncCommand>},
    {"qorvmonetization.credit", make<QorvMonetizationCreditCommand>},

    {"player.login", make<PlayerLoginCommand>},
    {"player.get", make<PlayerGetCommand>},
    {"player.place.get", make<PlayerPlaceGetCommand>},
    {"player.client.store.string", make<StoreStringCommand>},
    {"player.client.get.string", make<GetStringCommand>},
    {"player.client.store.long", make<StoreLongCommand>},
    {"player.client.get.long", make<GetLongCommand>},
    {"player.getScalar", make<PlayerGetScalarCommand>},
    {"player.scalars.regenerate", make<RegenerateScalarsCommand>},
    {"cheat.player.setScalar", make<CheatPlayerSetScalarCommand>},

    {"player.purchase", make<PurchaseCommand>},
    {"player.purchasecollection", make<PurchaseCollectionCommand>},
    {"player.moneyReceipt.store", make<StoreInAppPurchaseSQLRecordCommand>},
    {"player.moneyReceipt.remove", make<RemoveInAppPurchaseSQLRecordCommand>},
    {"player.iap.restore", make<RestoreInAppPurchases>},
    {"player.iap.sync", make<SyncInAppPurchaseSQLRecordCommand>},
    {"player.iap.record", make<RecordIAPCommand>},

    {"player.place.buildable.use", make<UseBuildableCommand>},
    {"player.place.buildable.collect", make<CollectBuildableCommand>},
    {"player.place.buildable.boost", make<BoostBuildableCommand>},
    {"player.place.ffwdTime", make<FfwdTimeCommand>},
    {"player.place.buildable.placeNewPurchase", make<PlaceBuildableNewPurchaseCommand>},
    {"player.place.buildable.placeNewStorage", make<PlaceBuildableNewStorageCommand>},
    {"player.place.buildable.placeExistingStorage", make<PlaceBuildableExistingStorageCommand>},
    {"player.place.buildable.move", make<MoveBuildableCommand>},
    {"player.place.buildable.rotate", make<RotateBuildableCommand>},
    {"player.place.buildable.store", make<StoreBuildableCommand>},
    {"player.place.buildable.sell", make<SellBuildableCommand>},
    {"player.place.buildable.get", make<GetBuildableCommand>},
    {"cheat.buildable.move", make<CheatBuildableMoveCommand>},
    {"cheat.buildable.rotate", make<CheatBuildableRotateCommand>},
    {"cheat.buildable.store", make<CheatBuildableStoreCommand>},
    {"player.craft.fromBuildable", make<CraftFromBuildableCommand>},
    {"player.craft.purchase", make<PurchaseCraftingFromBuildableCommand>},
    {"player.craft.sell", make<SellItemCommand>},
    {"player.craft.withoutBuildable", make<CraftWithoutBuildableCommand>},
    {"player.craft.purchaseWithoutBuildable", make<PurchaseCraftingWithoutBuildableCommand>},
    {"player.minimarket.start", make<StartMiniMarketItemCommand>},
    {"player.minimarket.finish", make<FinishMiniMarketItemCommand>},
    {"player.minimarket.purchaseitems", make<PurchaseMiniMarketItemsCommand>},

    {"player.place.explore", make<PlaceExploreCommand>},
    {"player.place.spawnBehavior", make<SpawnLocationDebris>},
    {"player.place.avatar.place", make<PlaceAvatarCommand>},
    {"player.place.avatar.remove", make<RemoveAvatarCommand>},
    {"player.behavior.swap", make<SwapBehaviorCommand>},
    {"player.behavior.attach", make<AttachBehaviorCommand>},

    {"player.condition.resolve", make<ResolveConditionCommand>},
    {"player.condition.skipStep", make<ConditionSkipStepCommand>},
    {"player.quest.validate", make<ResolveQuestCommand>},
    {"player.quest.collect", make<CollectQuestCommand>},
    {"player.quest.acknowledgeReward", make<QuestAcknowledgeRewardCommand>},
    {"player.quest.skipTimedQuest", make<SkipTimedQuestCommand>},
    {"player.quest.declineSkipTimedQuest", make<DeclineSkipTimedQuestCommand>},
    {"player.repeatableQuest.start", make<StartRepeatableQuestCommand>},
    {"player.fullscreenTutorial.finish", make<FinishFullscreenTutorialCommand>},

    {"player.place.processCurrentLocationBucket", make<ProcessCurrentLocationBucketCommand>},
    {"player.place.avatar.bucketReward", make<BucketRewardCommand>},
    {"player.place.avatar.bucketAction.remove", make<RemoveBucketActionCommand>},
    {"player.delayedreward.apply", make<ApplyDelayedRewardCommand>},
    {"player.sequencedreward.apply", make<ApplySequencedRewardCommand>},
    {"cheat.player.reward", make<CheatPlayerRewardCommand>},
    {"player.rewardselection.rewardItem", make<RewardSelectionItemCommand>},
    {"player.rewardselection.rewardAll", make<RewardSelectionAllCommand>},
    {"player.gifting.rewardGift", make<RewardGift>},
    {"player.conversation.acknowledge", make<AcknowledgeConversationCommand>},
    {"player.notice.acknowledge", make<AcknowledgeNoticeCommand>},
    {"player.movieclip.acknowledge", make<AcknowledgeCutsceneCommand>},
    {"player.levelup", make<PlayerLevelupCommand>},
};

} // namespace

std::unique_ptr<ICommand> CommandFactory::getInstance(std::string_view action) {
    // Compares whole names, case included, row by row: "player.craft.sell" matches its row,
    // "player.craft" matches none.
    const auto entry = std::ranges::find(CLASS_MAP, action, &Entry::action);
    // The end pointer names no row, so this test must come before entry is read.
    if (entry == std::end(CLASS_MAP))
        throw std::runtime_error(fmt::format("Failed to load local server command: {}", action));
    return entry->make();
}

bool CommandFactory::isDeveloperOnly(std::string_view action) {
    // The dot is part of the prefix: "cheat.player.reward" is for developers, "player.levelup" is
    // not. The table is not consulted, so a name without a row can still give true.
    return action.starts_with("cheat.") || action.starts_with("test.") || action == "player.place.ffwdTime";
}

// Copies the names in table order into a new list, which the caller may change without touching
// the table.
Strings CommandFactory::actions() {
    Strings actions;
    for (const Entry& entry : CLASS_MAP)
        actions.emplace_back(entry.action);
    return actions;
}

} // namespace mirel::localserver
