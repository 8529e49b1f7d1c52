#pragma once

#include "legacy/iso/renderers/BaseRenderer.h"

namespace mirel::legacy {

/// Level diamonds, whatever the heights: the flat isometric and the rotated top views.
class IsoRenderer : public BaseRenderer {
public:
    IsoRenderer(IsoMap& map, const IsoProjection& projection, DecalManager& decals);

    unsigned getTilesInRegion(const IntRect& region, std::vector<IsoTile*>& result, int startSortIndex = 0) override;
    /// The ground point under the screen point, on the map or not.
    bool projectionToTerrain(int x, int y, Point& out) override;

protected:
    void _setRenderRect(IsoTile& tile) override;
    void transform(IsoTile& tile, display::RasterPaths& surface, int x, int y) override;

private:
    Matrix _flatMatrix;
};

/// The matrix that lays square flat art of the projection's size onto a tile's diamond.
Matrix flatDiamondMatrix(const IsoProjection& projection);

} // namespace mirel::legacy
