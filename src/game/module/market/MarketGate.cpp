/*
 * Decides how a row stands for the player through a chain of checks in which the first answer
 * wins: full inventory, unlock scalar, requirements, featured and earn tags, and last the
 * ownership limits. The result also selects the frame that the card shows.
 */
#include "game/module/market/MarketGate.h"

#include "engine/Command.h"
#include "engine/place/SPlace.h"
#include "game/module/market/Shop.h"
#include "hud/Shortcuts.h"
#include "iso/world/BuildableObject.h"
#include "model/Model.h"
#include "model/content/Buildable.h"
#include "model/content/Consumable.h"

namespace mirel::game {

namespace {

/// Stored copies are counted by the scalar, though the place may still hold their objects.
double ownedCount(const MarketItemType& row) {
    // With 2 in the scalar, 3 objects standing and 1 stored, the count is 5; counting the stored
    // object too would take it twice.
    const auto objects = engine::Command::instance().sPlace().objectsOf<iso::BuildableObject>();
    const auto standing = std::ranges::count_if(objects, [&](const auto& object) {
        return object->buildableUID() == row.uid && !object->isStored();
    });
    return model::player().getScalar(row.uid) + static_cast<double>(standing);
}

MarketGate gateOfLimits(const MarketItemType& row) {
    const double owned = row.limits.empty() ? 0 : ownedCount(row);
    // The walk stops at the first tier not reached, so tiers must be listed by rising limitNumber.
    // With tiers at 2 and 5 and 3 owned, the first requirement must hold and the second is not
    // looked at.
    for (const BuildableLimit* tier : row.limits) {
        if (owned < tier->limitNumber)
            break;
        if (!shop::holds(tier->requirement))
            return {MarketGate::LEVEL_LOCKED, tier->noLimitText ? tier->noLimitText->toString() : ""};
    }
    return {};
}

bool isAtInventoryLimit(const MarketItemType& row) {
    // A limit of zero or less means no limit, and rows other than consumables are never full.
    const int limit = model::player().getInventoryLimit(row);
    return dynamic_cast<const Consumable*>(&row) && limit > 0 &&
           model::player().getTrueScalar(row.uid) >= limit;
}

} // namespace

MarketGate MarketGate::of(const MarketItemType& row) {
    // Tested ahead of the unlock scalar, which must not open a row the player can hold no more of.
    if (isAtInventoryLimit(row))
        return {LEVEL_LOCKED, hud::textOf(row.isOutfit() ? "alreadyHave_Outfit_st" : "market_full"), true};
    if (model::player().getScalar(unlockScalar(row)) > 0)
        return {};

    for (const std::string& entry : row.requirement) {
        const model::Holding holding = model::player().has(entry);
        const auto explain = [&](const char* key) {
            // For an entry such as "5*LEVEL" the text receives "5".
            return hud::stringOf(key).format({{"value", before(entry, "*")}});
        };
        if (!holding.result && holding.item == "LEVEL")
            return {LEVEL_LOCKED, explain("Market_UnlocksAtLevel")};
        if (!holding.result && holding.item == "SNS_NEIGHBOR_COUNT")
            return {FRIEND_LOCKED, explain("Market_RequiresFriends")};
    }
    // The tags are tested before the limits, so ownership limits do not lock a featured or earn
    // row.
    if (row.hasTag("@FEATURED"))
        return {FEATURED};
    if (row.hasTag("@EARN"))
        return {EARN};
    return gateOfLimits(row);
}

const char* MarketGate::frameLabel() const {
    switch (result) {
    case LEVEL_LOCKED:
        return "_LEVEL LOCKED";
    case FRIEND_LOCKED:
        return "_FRIEND LOCKED";
    case FEATURED:
        return "_FEATURED";
    case EARN:
        return "_EARN";
    default:
        return "_REGULAR";
    }
}

} // namespace mirel::game
