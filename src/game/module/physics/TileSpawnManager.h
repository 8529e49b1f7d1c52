#pragma once

#include "base/Text.h"
#include "base/Tracked.h"

namespace mirel::game {

/// The scenery that may grow on the shroud tiles of one kind.
struct TileSpawnSet {
    std::string type;
    Strings sprites;
    /// From 0 to 1.
    double chance = 0;
    /// 0 means no tint.
    std::uint32_t tintColor = 0;
    double tintIntensity = 0;
};

/// Dresses the edges of the map with scenery.
// TODO: keep the sets and spawn from them.
class TileSpawnManager : public Tracked {
public:
    void addTileSpawnSet(TileSpawnSet) {}
    void initializeTileSpawn() {}
    void clear() {}
};

} // namespace mirel::game
