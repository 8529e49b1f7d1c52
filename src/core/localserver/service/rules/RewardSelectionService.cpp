#include "core/localserver/service/rules/RewardSelectionService.h"

#include "core/localserver/ContentTables.h"
#include "core/localserver/service/InventoryService.h"
#include "core/localserver/service/reward/RewardService.h"
#include "model/content/GiftType.h"
#include "model/content/RewardSelectionType.h"

namespace mirel::localserver {

void RewardSelectionService::rewardItem(const std::string& itemUid) {
    const auto* item = findRow<game::RewardSelectionItemType>("RewardSelectionItem", itemUid);
    if (!item || !item->isDefined)
        return fail(GameStatus::META_NOT_FOUND);
    rewards().reward(item->reward);
    reply("success");
}

void RewardSelectionService::rewardAllItems(const std::string& selectionUid) {
    const auto* selection = findRow<game::RewardSelectionType>("RewardSelection", selectionUid);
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
    const auto* gift = findRow<game::GiftType>("Gifts", giftUid);
    if (!gift)
        return fail(GameStatus::META_NOT_FOUND);
    rewards().reward(toText(gift->amount) + "*" + gift->scalar);
}

} // namespace mirel::localserver
