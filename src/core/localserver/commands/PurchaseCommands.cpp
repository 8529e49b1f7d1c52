/*
 * Sells market items for the player's resources and keeps the books of purchases made in the
 * platform's store. Market purchases look the item up, deduct its cost and then hand it to
 * `deliver`. Store purchases turn on a transaction id: its record tells whether the product has
 * still to be paid, and payment, count and record are written together in one run. The device and
 * the remote history write ids differently, so a restore converts them before it compares.
 */
#include "core/localserver/commands/PurchaseCommands.h"

#include "core/localserver/service/InAppPurchaseService.h"
#include "core/localserver/service/InventoryService.h"
#include "core/localserver/service/PlayerService.h"
#include "core/localserver/service/reward/RewardService.h"
#include "foundation/Log.h"
#include "model/Model.h"
#include "model/content/CollectionType.h"
#include "model/content/Consumable.h"

#include <fmt/core.h>

namespace mirel::localserver {

namespace {

using model::Model;

// The scalar that counts store purchases, raised by 1 for a paid transaction, a restored one or a
// manual record.
constexpr const char* IAP_PURCHASES = "IAP_PURCHASES";

// Null covers three cases: no codec for the uid, no such item, and an item of a type that can't be
// sold in the market.
const game::MarketItemType* findMarketItem(const std::string& uid) {
    const auto* codec = Model::instance().getItemCodec(uid);
    return codec ? dynamic_cast<const game::MarketItemType*>(codec->findItem(uid)) : nullptr;
}

// The item is added before it is used, since a "@USE_SELF" item is consumed straight from the
// inventory that it has just entered.
void deliver(const std::string& uid, const game::MarketItemType& item, double quantity) {
    AbstractService::scalars().addScalar(uid, quantity);
    if (item.hasTag("@USE_SELF"))
        AbstractService::inventory().useInventoryItem(uid);
}

/// Counts a store purchase that was just paid, in the same command as its payment, so that a kill leaves
/// both or neither, and a transaction that is reported again counts no more than it pays.
void countStorePurchase() {
    AbstractService::scalars().addScalar(IAP_PURCHASES, 1);
}

/// The remote server's history prefixes an id with its store; the device records the store's own id.
std::string deviceTransactionId(const std::string& historyId) {
    if (contains(historyId, "apple"))
        return replaceFirst(historyId, "apple", "");
    // For example, "google01AB.7.8" loses the store's name and the next two characters, which
    // leaves "AB.7.8", and its first dot becomes an underscore: "AB_7.8". Later dots stay.
    if (contains(historyId, "google"))
        return replaceFirst(slice(replaceFirst(historyId, "google", ""), 2), ".", "_");
    return historyId;
}

} // namespace

void PurchaseCommand::run() {
    const std::string uid = textArg("scalar");
    const auto* item = findMarketItem(uid);
    // An unknown uid ends the command without a failure and without a charge.
    if (!item)
        return;
    if (!item->hasCost || !transactions().deduct(item->cost))
        return fail(GameStatus::NOT_ENOUGH_RESOURCES);
    const double room = inventory().roomFor(uid);
    if (room <= 0)
        return fail(GameStatus::PURCHASE_LIMIT_REACHED);

    // The pack is cut to the room left: a pack of 5 with room for 3 adds 3. An item that isn't a
    // consumable counts as a pack of 1.
    const auto* consumable = Model::instance().consumableCodec().find(uid);
    deliver(uid, *item, std::min(consumable ? packSize(*consumable) : 1, room));
}

void PurchaseCollectionCommand::run() {
    const auto* collection = Model::instance().collectionCodex().find(textArg("scalar"));
    if (!collection)
        return fail(GameStatus::ERROR);

    // The loop only gathers and adds up; nothing is charged or delivered until the whole
    // collection has been looked up, so an unknown item fails the command before the player has
    // paid.
    std::vector<const game::Consumable*> missing;
    std::string currency;
    double total = 0;
    for (const std::string& uid : collection->items) {
        if (inventory().hasInventoryItem(uid, 1))
            continue;
        const auto* item = Model::instance().consumableCodec().find(uid);
        if (!item)
            return fail(GameStatus::ERROR);
        // An item without a cost can't be bought, so it is passed over and not delivered either.
        if (item->cost.empty())
            continue;

        // Every price counts in the currency of the first.
        const Strings price = split(countedCost(item->cost.front()), "*");
        if (missing.empty())
            currency = price[1];
        // Only the first cost entry of an item counts, in the form "amount*currency". Missing
        // items at "30*GEM" and "20*GEM" add up to one deduction of "50*GEM".
        total += toInt(price[0]);
        missing.push_back(item);
    }
    // A player who lacks nothing that has a price is charged nothing, and the command succeeds.
    if (missing.empty())
        return;
    if (!transactions().deduct({toText(total) + "*" + currency}))
        return fail(GameStatus::NOT_ENOUGH_RESOURCES);

    for (const auto* item : missing)
        deliver(item->uid, *item, packSize(*item));
}

void StoreInAppPurchaseSQLRecordCommand::run() {
    const std::string transactionId = requiredTextArg("transactionId");
    const std::string productId = textArg("productId");
    bool finished = flagArg("finished");
    Log::info(fmt::format("StorePendingInAppPurchaseCommand::transactionId: {}, productId: {}, finished: {}",
                          transactionId, productId, finished));

    // Paying and counting write to the player's scalars, and a store can report before the game
    // has asked for the player.
    PlayerService::instance().initIfNeeded();
    auto& purchases = InAppPurchaseService::instance();
    // Payment needs three things at once: a finished report, a product id, and a transaction that
    // is still pending. A finished report that lacks one of the last two is recorded without
    // payment.
    if (finished && !productId.empty() && purchases.isTransactionIdPending(transactionId)) {
        Log::info("StorePendingInAppPurchaseCommand::rewardProductId: " + productId);
        // What could not be paid stays pending, so that a restore pays it.
        finished = purchases.rewardProductId(productId);
        if (finished)
            countStorePurchase();
    }
    purchases.setPendingTransaction(transactionId, finished);
}

void RemoveInAppPurchaseSQLRecordCommand::run() {
    InAppPurchaseService::instance().removePendingTransaction(textArg("transactionId"));
}

void RestoreInAppPurchases::run() {
    Log::info("Attempting to restore IAPs");
    PlayerService::instance().initIfNeeded();
    auto& purchases = InAppPurchaseService::instance();
    Strings paid;
    for (const Value& entry : arg("purchaseHistory").items()) {
        const std::string historyId = entry["transactionId"].toText();
        Log::info("Checking IAP: " + historyId);
        const std::string id = deviceTransactionId(historyId);
        // The converted id is what the records hold; comparing the history's form would miss
        // transactions that were already paid here.
        if (id.empty() || purchases.isTransactionFinished(id))
            continue;

        Log::info("Attempting sync IAP: " + id);
        const Value& reward = entry["reward"];
        RewardService::instance().reward(reward.isText() ? Strings{reward.text()} : reward.toStrings());
        countStorePurchase();
        // Marked inside the loop, right after its payment, so that the check above can tell the
        // same id when the history lists it again.
        purchases.setPendingTransaction(id, true);
        paid.push_back(id);
    }
    reply(paid);
}

void SyncInAppPurchaseSQLRecordCommand::run() {
    // Takes a plain list of ids and writes only their records: no reward is paid and no purchase
    // is counted.
    InAppPurchaseService::instance().setPendingBatchTransaction(arg("purchaseHistory").toStrings(), true);
}

void RecordIAPCommand::run() {
    scalars().addScalar(IAP_PURCHASES, 1);
}

} // namespace mirel::localserver
