#pragma once

#include "base/Geometry.h"
#include "foundation/IntRect.h"

#include <memory>
#include <vector>

namespace mirel::display {
class RasterPaths;
}

namespace mirel::legacy {

struct IsoTile;

/// Turns the terrain map's tiles into filled shapes for one view mode. Positions are in projection space.
class IRenderTiles {
public:
    virtual ~IRenderTiles() = default;

    /// Fills `result` from its start, back to front, and answers how many.
    virtual unsigned getTilesInRegion(const IntRect& region, std::vector<IsoTile*>& result,
                                      int startSortIndex = 0) = 0;
    /// Grows `dirty` by the tile's drawing, when the tile has been made.
    virtual void clearTileTexture(int x, int y, IntRect& dirty) = 0;
    /// Shapes the tile anew after a height or mode change; `dirty` grows by its old and new drawing.
    virtual void clearTileShape(int x, int y, IntRect& dirty) = 0;
    virtual std::unique_ptr<IsoTile> createTile(int x, int y) = 0;
    /// Puts the tile's texture together and appends its faces, with its drawing's corner at (`x`, `y`).
    virtual void drawTexture(IsoTile& tile, display::RasterPaths& surface, int x, int y) = 0;
    /// The terrain point, in tiles, that shows at a point of projection space.
    virtual bool projectionToTerrain(int x, int y, Point& out) = 0;
    virtual double getZAt(double x, double y) = 0;
    virtual void updateHeight(unsigned x, unsigned y, unsigned height) = 0;
    virtual void updateTileMode(unsigned x, unsigned y, unsigned mode) = 0;
};

} // namespace mirel::legacy
