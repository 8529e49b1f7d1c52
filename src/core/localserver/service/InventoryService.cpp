/*
 * Answers what the player holds and takes costs from it, with the scalars as the store of amounts.
 * Requirements and costs are text such as "3*WOOD", which is split into a count and a uid. For
 * both, amounts are compared in whole units, so a fraction of an item does not count. deduct
 * checks the whole list through canPay before RewardService takes anything.
 */
#include "core/localserver/service/InventoryService.h"

#include "core/localserver/model/helper/OperatorHandler.h"
#include "core/localserver/service/PlayerService.h"
#include "core/localserver/service/reward/RewardService.h"
#include "foundation/Log.h"
#include "foundation/Upward.h"
#include "model/Model.h"
#include "model/content/Consumable.h"

#include <cmath>
#include <fmt/core.h>

namespace mirel::localserver {

namespace {

const game::Consumable* findConsumable(const std::string& uid) {
    return model::Model::instance().consumableCodec().find(uid);
}

void trackItem(const std::string& action) {
    Upward::logGameAction("items", action, "");
}

} // namespace

bool isCurrency(std::string_view uid) {
    return uid == "GEMSTONE" || uid == "GOLD" || uid == "VELLIX" || uid == "LANTERN_OIL";
}

double packSize(const game::Consumable& item) {
    return std::max<double>(item.amount, 1);
}

std::string countedCost(const std::string& cost) {
    return contains(cost, "*") ? cost : "1*" + cost;
}

bool InventoryService::meetsRequirements(const Strings& requirements) const {
    return std::ranges::all_of(requirements, [](const std::string& entry) {
        // A bare uid has no operator, so "WOOD" is read as "1*WOOD"; the lookup below therefore
        // finds one.
        const std::string requirement =
            OperatorHandler::getOperatorFromRequirement(entry) ? entry : "1*" + entry;
        const Operator& comparison = *OperatorHandler::getOperatorFromRequirement(requirement);
        const Strings pieces = split(requirement, comparison.pattern);
        // An empty entry becomes "1*", names no uid and counts as met.
        return pieces[1].empty() ||
               comparison.handleOperation(toInt(scalars().getScalar(pieces[1])), toInt(pieces[0]));
    });
}

bool InventoryService::hasInventoryItem(const std::string& uid, double amount) const {
    // 2.9 held is enough for 2 but not for 3.
    return !uid.empty() && player().scalars().has(uid) && std::trunc(scalars().getScalar(uid)) >= amount;
}

double InventoryService::roomFor(const std::string& uid) const {
    const auto* item = findConsumable(uid);
    if (!item || item->invMax == 0)
        return INFINITE;

    double limit = item->invMax;
    for (const std::string& modifier : item->invMaxModifiers)
        limit += scalars().getScalar(modifier);
    // With invMax 10, a modifier scalar of 5.5 and 12 held, the limit is 15 and the room 3.
    return std::max(std::trunc(limit) - scalars().getScalar(uid), 0.0);
}

void InventoryService::useInventoryItem(const std::string& uid) {
    const auto* item = findConsumable(uid);
    if (!item)
        return;
    RewardService::instance().reward(item->reward);
    if (hasInventoryItem(uid, 1))
        scalars().addScalar(uid, -1);
}

bool TransactionService::deduct(const Strings& costs) {
    if (!canPay(costs))
        return false;
    // The minus turns a cost into a reward that takes: "3*WOOD" is handed over as "-3*WOOD".
    for (const std::string& cost : costs)
        RewardService::instance().reward("-" + cost);
    return true;
}

bool TransactionService::canPay(const Strings& costs) const {
    StringMap<double> totals;
    for (const std::string& cost : costs) {
        const Strings pieces = split(cost, "*");
        const double amount = toNumber(pieces[0]);
        if (pieces.size() < 2 || amount < 0) {
            Log::error(
                fmt::format("TransactionService.deduct, cost: {} does not have the correct syntax", cost));
            return false;
        }
        const std::string& uid = pieces[1];
        // Adds up repeated uids: with 3 WOOD held, "2*WOOD" listed twice passes at 2 and fails at
        // 4.
        const double total = totals[uid] += std::isnan(amount) ? 0 : amount;
        if (std::trunc(scalars().getScalar(uid)) < std::trunc(total)) {
            trackItem(uid + "_ne");
            return false;
        }
        if (!isCurrency(uid))
            trackItem(uid + "_consumed");
    }
    return true;
}

} // namespace mirel::localserver
