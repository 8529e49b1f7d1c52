#pragma once

#include "model/content/MarketItemType.h"

namespace mirel::game {

/// A row of the tables "Consumable" and "CollectionItem": an item that is counted, not placed.
class Consumable : public MarketItemType {};

/// The tables "Consumable" and "CollectionItem".
class ConsumableCodex : public model::Codec<Consumable> {
public:
    /// A row that only a lookup made has no uid.
    Consumable& getItem(std::string_view uid) override;
    Consumable& getConsumable(std::string_view uid) { return getItem(uid); }

    /// The shortest boost paid in `scalarUid` that outlasts `timeRemaining` seconds, or null.
    Consumable* getBoost(std::string_view scalarUid, double timeRemaining,
                         const std::vector<Consumable*>& boostList) const;
};

} // namespace mirel::game
