/*
 * Pays chosen rewards and gifts from friends. Rows are looked up in the content tables, a missing
 * row fails with META_NOT_FOUND, and the payment itself goes through the reward service. A gift
 * claim with a request id also leaves that id in client storage, where the next claim looks for
 * it.
 */
#include "core/localserver/service/rules/RewardSelectionService.h"

#include "core/localserver/ContentTables.h"
#include "core/localserver/service/InventoryService.h"
#include "core/localserver/service/PlayerService.h"
#include "core/localserver/service/reward/RewardService.h"
#include "model/content/GiftType.h"
#include "model/content/RewardSelectionType.h"

#include <algorithm>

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
    // The cost is taken before anything is paid, so a selection that the player cannot afford
    // gives nothing.
    if (!transactions().deduct(selection->cost))
        return fail(GameStatus::NOT_ENOUGH_RESOURCES);

    // A filled override replaces the items' own rewards.
    if (selection->rewardOverride.empty()) {
        for (const auto* item : selection->items)
            rewardItem(item->uid);
    }
    rewards().reward(selection->rewardOverride);
    reply("success");
}

namespace {

/// Of the player's client storage: the ids of the latest requests whose gifts were paid, as a JSON list.
constexpr const char* CLAIMED_GIFTS = "claimedGiftRequests";

} // namespace

void GiftingService::rewardGift(const std::string& giftUid, const std::string& requestId) {
    const auto* gift = findRow<game::GiftType>("Gifts", giftUid);
    if (!gift)
        return fail(GameStatus::META_NOT_FOUND);
    // Storage that is absent, does not parse or holds no list counts as no claims.
    Value claimed =
        clientStorage().has(CLAIMED_GIFTS)
            ? parseJson(clientStorage().getClientStorage(CLAIMED_GIFTS).toText()).valueOr(Value::list())
            : Value::list();
    if (!claimed.isList())
        claimed = Value::list();
    if (!requestId.empty() &&
        std::ranges::any_of(claimed.items(), [&](const Value& id) { return id.toText() == requestId; }))
        return;

    rewards().reward(toText(gift->amount) + "*" + gift->scalar);
    if (requestId.empty())
        return;
    Value kept = Value::list();
    const auto& items = claimed.items();
    // Leaves room for the new id: with 200 stored ids the loop starts at 1 and copies 199, and the
    // push below makes 200 again.
    for (std::size_t at = items.size() >= CLAIMS_KEPT ? items.size() - CLAIMS_KEPT + 1 : 0; at < items.size();
         ++at)
        kept.push(items[at]);
    kept.push(requestId);
    clientStorage().setClientStorageString(CLAIMED_GIFTS, toJson(kept));
}

} // namespace mirel::localserver
