#pragma once

#include "legacy/iso/renderers/BaseRenderer.h"

namespace mirel::legacy {

/// Every tile a level block at its own height, with solid side faces where a neighbour in front lies lower.
/// Tiles are lit by their height alone.
class IsoSteppedRenderer : public BaseRenderer {
public:
    using BaseRenderer::BaseRenderer;

    unsigned getTilesInRegion(const IntRect& region, std::vector<IsoTile*>& result, int startSortIndex = 0) override;
    /// False, with (-1000, -1000), when no tile takes the point.
    bool projectionToTerrain(int x, int y, Point& out) override;

protected:
    void _setRenderRect(IsoTile& tile) override;
    void transform(IsoTile& tile, display::RasterPaths& surface, int x, int y) override;
    void _applyLighting(IsoTile& tile, double scalar) override;
};

} // namespace mirel::legacy
