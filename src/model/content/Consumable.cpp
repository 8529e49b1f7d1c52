/*
 * Looks up consumables and picks the boost that fits a remaining time.
 */
#include "model/content/Consumable.h"

namespace mirel::game {

Consumable& ConsumableCodex::getItem(std::string_view uid) {
    // The new row's uid stays empty, so `includeSubGroup` will not share it.
    if (!contains(uid))
        addItem(uid, std::make_shared<Consumable>());
    return *find(uid);
}

Consumable* ConsumableCodex::getBoost(std::string_view scalarUid, double timeRemaining,
                                      const std::vector<Consumable*>& boostList) const {
    Consumable* shortest = nullptr;
    for (Consumable* boost : boostList) {
        if (boost->cost.empty() || !mirel::contains(boost->cost.front(), scalarUid))
            continue;
        // With 60 seconds left, boosts of 60, 300 and 120 give 120; on a tie the earlier one
        // stays.
        if (boost->flex > timeRemaining && (!shortest || boost->flex < shortest->flex))
            shortest = boost;
    }
    return shortest;
}

} // namespace mirel::game
