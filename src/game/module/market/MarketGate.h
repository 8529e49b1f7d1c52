#pragma once

#include "model/content/MarketItemType.h"

namespace mirel::game {

/// Whether a market row is open to the player, and what its card says when it is not.
struct MarketGate {
    enum Result { LEVEL_LOCKED = 1, SCALAR_LOCKED, FRIEND_LOCKED, PASS, FEATURED, EARN };

    static MarketGate of(const MarketItemType& row);
    /// The scalar that waives the row's requirements and limits.
    static std::string unlockScalar(const MarketItemType& row) { return row.uid + "_requirementUnlock"; }

    bool isLocked() const { return result == LEVEL_LOCKED || result == FRIEND_LOCKED; }
    const char* frameLabel() const;
    bool operator==(const MarketGate&) const = default;

    Result result = PASS;
    std::string lockText = {};
    /// The player holds all of it that they can, which no unlocking changes.
    bool isFull = false;
};

} // namespace mirel::game
