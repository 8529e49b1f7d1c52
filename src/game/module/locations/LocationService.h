#pragma once

#include "base/Tracked.h"

#include <string>

namespace mirel::game {

/// Asks the rules for debris, and puts what they make into the world.
class LocationService : public Tracked {
public:
    static constexpr const char* SPAWN_ACTION = "player.place.spawnBehavior";

    /// `locations` is pairs of column and row, all joined by "-".
    void spawnObject(const std::string& placeId, const std::string& locations, int numOpenTiles);
};

} // namespace mirel::game
