/*
 * Prices goods, deducts them, and turns them into rewards, either at once or as the timed action
 * of a building. Goods parses the cost entries and compares them with what the player holds, and
 * Bill adds up the packs that fill a gap. For timed work the recipe or order is written on the
 * building as a module parameter before BuildableService starts the action, and its reward is paid
 * there on collection. Checks come before the deduction, and rewards after it.
 */
#include "core/localserver/service/rules/CraftingService.h"

#include "core/localserver/ContentTables.h"
#include "core/localserver/service/InventoryService.h"
#include "core/localserver/service/PlayerService.h"
#include "core/localserver/service/reward/RewardService.h"
#include "core/localserver/service/rules/AvatarService.h"
#include "core/localserver/service/rules/BehaviorService.h"
#include "core/localserver/service/rules/BuildableService.h"
#include "model/Model.h"
#include "model/content/Consumable.h"
#include "model/content/CraftingType.h"
#include "model/content/MiniMarketType.h"

#include <cmath>

namespace mirel::localserver {
namespace {

/// "3*WOOD", or a bare uid for one.
struct Goods {
    Goods(double count, std::string uid) : count(count), uid(std::move(uid)) {}
    // countedCost puts a bare uid into the counted form first, so "WOOD" reads as one WOOD and the
    // split has a second piece to take.
    explicit Goods(const std::string& entry)
        : Goods(toInt(before(countedCost(entry), "*")), split(countedCost(entry), "*")[1]) {}

    std::string toString() const { return toText(count) + "*" + uid; }
    // Needing 5 and holding 3 leaves 2; holding 8 leaves 0, not -3.
    double missing() const { return std::max(count - AbstractService::scalars().getScalar(uid), 0.0); }
    // Null when the uid is no consumable, which callers must check before they price it.
    const game::Consumable* consumable() const {
        return model::Model::instance().consumableCodec().find(uid);
    }

    double count;
    std::string uid;
};

/// Adds up packs of goods, all in the currency of the first.
class Bill {
public:
    /// Answers the units bought.
    double buy(const game::Consumable& item, double missing) {
        // An answer of 0 means that nothing was bought, either because the item has no price or
        // because nothing was missing. Just the first entry of the cost is used.
        if (item.cost.empty())
            return 0;
        const Goods price(item.cost.front());
        // Packs are not divided: 7 missing in packs of 5 makes 2 packs, so a pack price of 30 adds
        // 60 to the bill and the answer is 10 units.
        const double packs = std::ceil(missing / packSize(item));
        _total = Goods((_total ? _total->count : 0) + packs * price.count, _total ? _total->uid : price.uid);
        return packs * packSize(item);
    }

    Strings costs() const { return _total ? Strings{_total->toString()} : Strings(); }

private:
    // Empty until a first item is priced, which also fixes the currency.
    std::optional<Goods> _total;
};

// Takes the entries by value, so the lists in the content tables stay as they are.
Strings countedCosts(Strings entries) {
    std::ranges::transform(entries, entries.begin(), countedCost);
    return entries;
}

const game::CraftingRecipeType* findRecipe(const std::string& uid) {
    return findRow<game::CraftingRecipeType>("CraftingRecipe", uid);
}

const game::MiniMarketItemType* findOrder(const std::string& uid) {
    return findRow<game::MiniMarketItemType>("MiniMarketItem", uid);
}

// Call this after the payment, since it deducts nothing for the recipe or order itself. An older
// parameter with the same prefix is dropped, so that one remains at most. The new one must be on
// the record before useBuildable, which reads the recipe's time from it.
void startWorkingOn(BuildableModel& record, const char* prefix, const std::string& uid) {
    BuildableService::getAndRemoveModuleParam(record, prefix);
    record.addModuleParam(prefix + uid);
    BuildableService::instance().useBuildable(record.uid());
}

} // namespace

void CraftingService::craftAt(ObjectId stationId, const std::string& recipeUid, Payment payment) {
    BuildableModel* station = buildables().getBuildableObjectById(stationId);
    // The station is tested first, so that an unknown one costs the player nothing.
    if (station && payFor(recipeUid, payment))
        startWorkingOn(*station, BuildableService::CRAFTING, recipeUid);
}

void CraftingService::craftAtOnce(const std::string& recipeUid, Payment payment) {
    if (const auto* recipe = payFor(recipeUid, payment))
        rewards().reward(recipe->reward);
}

// The deduction is the last test in the chain, so an unknown recipe or an unmet requirement is
// refused before anything is taken.
const game::CraftingRecipeType* CraftingService::payFor(const std::string& recipeUid, Payment payment) {
    const auto* recipe = findRecipe(recipeUid);
    if (!recipe)
        fail(GameStatus::META_NOT_FOUND);
    else if (!inventory().meetsRequirements(recipe->requirements))
        fail(GameStatus::PREREQS_NOT_SATISFIED);
    else if (!transactions().deduct(payment == Payment::OWN
                                        ? countedCosts(recipe->ingredients)
                                        : priceWithPurchase(recipe->ingredients, payment)))
        fail(GameStatus::NOT_ENOUGH_RESOURCES);
    else
        return recipe;
    return nullptr;
}

/// An ingredient that is no consumable is neither paid nor priced. One without a price must be held.
Strings CraftingService::priceWithPurchase(const Strings& ingredients, Payment payment) const {
    Strings costs;
    Bill bill;
    for (const std::string& entry : ingredients) {
        const Goods needed(entry);
        if (!needed.consumable())
            continue;
        // Say 5 WOOD are needed, 3 are held and a pack has 4: one pack goes on the bill, and
        // USE_UP_AND_BUY also takes the 3 held, while KEEP_AND_BUY leaves them. When buy answers
        // 0, the full 5 are asked from what is held, which covers both an ingredient held in full
        // and one without a price.
        if (bill.buy(*needed.consumable(), needed.missing()) == 0)
            costs.push_back(needed.toString());
        else if (payment == Payment::USE_UP_AND_BUY && needed.missing() < needed.count)
            costs.push_back(Goods(needed.count - needed.missing(), needed.uid).toString());
    }
    std::ranges::copy(bill.costs(), std::back_inserter(costs));
    return costs;
}

// A quantity of 0, or more than is held, ends without a failure; a negative one is bad input.
void CraftingService::sellCraftingItem(double quantity, const std::string& recipeUid) {
    if (quantity < 0)
        return fail(GameStatus::BAD_INPUT, quantity);
    if (quantity == 0)
        return;
    const auto* recipe = findRecipe(recipeUid);
    if (!recipe || recipe->ingredients.empty())
        return fail(GameStatus::META_NOT_FOUND);

    // Only the uid of the ingredient matters here. For an entry of "2*WOOD", a quantity of 3 sells
    // 3 WOOD, not 6.
    const Goods sold(quantity, Goods(recipe->ingredients.front()).uid);
    if (sold.missing() > 0)
        return;
    if (!transactions().deduct({sold.toString()}))
        return fail(GameStatus::NOT_ENOUGH_RESOURCES);
    for (const std::string& entry : recipe->reward) {
        // A reward of "10*COIN" for a quantity of 3 pays "30*COIN".
        const Goods price(entry);
        rewards().reward(Goods(price.count * quantity, price.uid).toString());
    }
}

// The building does the work over time and pays the reward when it is collected. The object's uid
// serves just to check its kind.
void MiniMarketService::startItem(ObjectId objectId, const std::string& objectUid,
                                  const std::string& itemUid) {
    BuildableModel* building = buildables().getBuildableObjectById(objectId);
    const auto* order = findOrder(itemUid);
    if (BehaviorService::kindOf(objectUid) != ObjectKind::BUILDABLE)
        return fail(GameStatus::INVALID_BEHAVIOR_COMMAND);
    if (!building)
        return fail(GameStatus::BUILDABLE_NOT_FOUND);
    if (!order)
        return fail(GameStatus::META_NOT_FOUND);
    if (!transactions().deduct(countedCosts(order->cost)))
        return fail(GameStatus::ERROR);

    startWorkingOn(*building, BuildableService::MINI_MARKET, itemUid);
}

// Pays the reward at once, with no timer. An object that is not an avatar is looked up among the
// buildables, and the expiry of an offer matters for avatars alone.
void MiniMarketService::finishItem(ObjectId objectId, const std::string& objectUid,
                                   const std::string& itemUid, const std::string& miniMarketUid) {
    const auto kind = BehaviorService::kindOf(objectUid);
    const bool forCharacter = kind == ObjectKind::AVATAR;
    const auto* order = findOrder(itemUid);
    if (!isPlayerLoaded())
        return fail(GameStatus::ERROR);
    if (!kind)
        return fail(GameStatus::INVALID_BEHAVIOR_COMMAND);
    if (forCharacter ? !avatars().getAvatarObjectById(objectId)
                     : !buildables().getBuildableObjectById(objectId))
        return fail(GameStatus::BAD_INPUT);
    if (!order)
        return fail(GameStatus::ERROR);
    // This has to precede the deduction, or the goods would be spent on an offer that is gone.
    if (forCharacter && rewards().hasCurrentBucketActionExpired(objectUid, miniMarketUid))
        return fail(GameStatus::BAD_INPUT);
    if (!transactions().deduct(countedCosts(order->cost)))
        return fail(GameStatus::ERROR);

    // The offer goes first, since the reward may open the same one again.
    if (forCharacter)
        rewards().removeBucketAction(objectUid, miniMarketUid, false);
    rewards().reward(order->reward);
    if (forCharacter)
        rewards().processBucketActions(objectUid, false);
}

void MiniMarketService::purchaseRequiredItems(const std::string& itemUid) {
    const auto* order = findOrder(itemUid);
    if (!isPlayerLoaded() || !order)
        return fail(GameStatus::ERROR);

    Bill bill;
    std::vector<Goods> bought;
    for (const std::string& entry : order->cost) {
        const Goods needed(entry);
        // Goods held in full are left off the bill. Anything missing must be a consumable, or the
        // whole purchase fails before a charge.
        if (needed.missing() == 0)
            continue;
        if (!needed.consumable())
            return fail(GameStatus::ERROR);
        if (const double units = bill.buy(*needed.consumable(), needed.missing()); units > 0)
            bought.emplace_back(units, needed.uid);
    }
    // One deduction covers all the packs and comes before any goods are added, so a failure leaves
    // the player's goods unchanged.
    if (!transactions().deduct(bill.costs()))
        return fail(GameStatus::ERROR);

    // The player gets whole packs, so with 7 missing in packs of 5 all 10 units are added. Goods
    // tagged "@USE_SELF" are used right after they are added, since they must be in the inventory
    // first.
    for (const Goods& goods : bought) {
        scalars().addScalar(goods.uid, goods.count);
        if (goods.consumable()->hasTag("@USE_SELF"))
            inventory().useInventoryItem(goods.uid);
    }
}

} // namespace mirel::localserver
