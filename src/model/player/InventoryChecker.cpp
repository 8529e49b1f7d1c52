/*
 * Splits each requirement into uid, amount and operator, then compares the amount with what the
 * player holds, stopping at the first that fails.
 */
#include "model/player/InventoryChecker.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "model/Model.h"

namespace mirel::model {

namespace {

struct Requirement {
    std::string uid;
    double amount = 1;
    char comparison = '*';
};

Requirement parseRequirement(const std::string& entry) {
    // The operators are tried in this order and the first one found splits the entry: "5<LEVEL"
    // becomes LEVEL, 5 and '<'. A bare "GOLD" keeps the defaults and so asks for at least 1.
    for (const std::string_view comparison : {"*", "=", ">", "<"}) {
        if (contains(entry, comparison)) {
            const auto pieces = split(entry, comparison);
            return {pieces[1], parseFloat(pieces[0]), comparison.front()};
        }
    }
    return {entry};
}

} // namespace

std::optional<std::string> InventoryChecker::checkHasInventoryList(const Strings& requirements,
                                                                   Amounts amounts) const {
    for (const auto& entry : requirements) {
        const auto [uid, amount, comparison] = parseRequirement(entry);
        if (!checkHasInventoryItem(uid, amount, comparison, amounts))
            return uid;
    }
    return std::nullopt;
}

bool InventoryChecker::checkHasInventoryItem(std::string_view uid, double amount, char comparison,
                                             Amounts amounts) const {
    // An entry without a uid asks for nothing and holds.
    if (uid.empty())
        return true;
    const auto& player = Model::instance().playerData();
    const double held = amounts == Amounts::SHOWN ? player.getScalar(uid) : player.getTrueScalar(uid);
    switch (comparison) {
    case '*':
        return held >= amount;
    case '=':
        return held == amount;
    case '<':
        // The amount is the left operand: with "5<LEVEL", level 6 passes and level 5 does not.
        return amount < held;
    case '>':
        return amount > held;
    default:
        return false;
    }
}

} // namespace mirel::model
