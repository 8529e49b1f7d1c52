#pragma once

#include "base/Instances.h"
#include <string>

namespace mirel::iso {

/// The overlay that marks the ground that can be explored.
// TODO: the overlay.
class ExploreGrid : public Singleton<ExploreGrid> {
public:
    void reset() {}

    /// The art id of a cell, and its side in tiles. The side comes from a tag line, and may be anything.
    std::string exploreTileID;
    int exploreGridTileSize = 4;
};

} // namespace mirel::iso
