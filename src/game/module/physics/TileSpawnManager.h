#pragma once

#include "base/Text.h"
#include "base/Tracked.h"

namespace mirel::game {

/// The scenery that grows on the shroud tiles of one kind.
class TileSpawnSet {
public:
    static constexpr const char* TOP_SHROUD1 = "topShroud1";
    static constexpr const char* TOP_SHROUD2 = "topShroud2";
    static constexpr const char* BOTTOM_SHROUD1 = "bottomShroud1";
    static constexpr const char* BOTTOM_SHROUD2 = "bottomShroud2";

    /// A tint of 0 is none. The intensity, from 0 to 1, darkens it.
    TileSpawnSet(std::string type, Strings sprites, double chance, std::uint32_t tint, double intensity);

    const std::string& getTileSpawnType() const { return _type; }
    /// `pick`, from 0 to 1, chooses the picture.
    void createGob(int tileX, int tileY, double pick);

    /// That a tile gets a piece, from 0 to 1.
    double chance;
    std::uint32_t tintColorHex;

private:
    std::string _type;
    Strings _sprites;
    int _spawnCount = 0;
};

/// Rings the revealed ground with scenery, as the map's mask directs.
class TileSpawnManager : public Tracked {
public:
    /// Replaces the set of the same kind.
    void addTileSpawnSet(TileSpawnSet set);
    void clear() { _sets.clear(); }

    /// Dresses the whole map.
    void initializeTileSpawn();
    /// Dresses one tile anew. It may lie off the map.
    void updateSpawnSets(int x, int y);

private:
    void dress(int x, int y);

    StringMap<TileSpawnSet> _sets;
};

} // namespace mirel::game
