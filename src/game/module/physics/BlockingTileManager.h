#pragma once

#include "base/Instances.h"
#include <cstdint>

namespace mirel::game {

/// Knows which tiles of the place are blocked.
// TODO: the grid.
class BlockingTileManager : public Singleton<BlockingTileManager> {
public:
    void buildBlockingTiles() {}
    void clearBlockingTiles() {}
    /// The values come from a tag line, and may lie outside the map.
    void updateTile(std::uint32_t /*column*/, std::uint32_t /*row*/, std::uint32_t /*styleId*/) {}
};

} // namespace mirel::game
