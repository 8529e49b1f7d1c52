#include "core/localserver/service/rules/RewardSelectionService.h"

#include "core/localserver/service/InventoryService.h"
#include "core/localserver/service/reward/RewardService.h"
#include "game/module/gifts/GiftsModule.h"
#include "game/module/rewardSelection/RewardSelectionModule.h"

namespace mirel::localserver {

void RewardSelectionService::rewardItem(const std::string& itemUid) {
    const auto* item = game::RewardSelectionModule::instance().rewardSelectionItemCodec().find(itemUid);
    if (!item || !item->isDefined)
        return fail(GameStatus::META_NOT_FOUND);
    rewards().reward(item->reward);
    reply("success");
}

void RewardSelectionService::rewardAllItems(const std::string& selectionUid) {
    const auto* selection = game::RewardSelectionModule::instance().rewardSelectionCodec().find(selectionUid);
    if (!selection)
        return fail(GameStatus::META_NOT_FOUND);
    if (!transactions().deduct(selection->cost))
        return fail(GameStatus::NOT_ENOUGH_RESOURCES);

    if (selection->rewardOverride.empty()) {
        for (const auto* item : selection->items)
            rewardItem(item->uid);
    }
    rewards().reward(selection->rewardOverride);
    reply("success");
}

void GiftingService::rewardGift(const std::string& giftUid) {
    const auto* gift = game::GiftsModule::instance().giftsCodec().find(giftUid);
    if (!gift)
        return fail(GameStatus::META_NOT_FOUND);
    rewards().reward(toText(gift->amount) + "*" + gift->scalar);
}

} // namespace mirel::localserver
