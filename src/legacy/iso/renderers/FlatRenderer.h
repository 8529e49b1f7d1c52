#pragma once

#include "legacy/iso/renderers/BaseRenderer.h"

namespace mirel::legacy {

/// Square tiles seen from above or from the side, texel for pixel.
class FlatRenderer : public BaseRenderer {
public:
    using BaseRenderer::BaseRenderer;

    unsigned getTilesInRegion(const IntRect& region, std::vector<IsoTile*>& result, int startSortIndex = 0) override;
    bool projectionToTerrain(int x, int y, Point& out) override;

protected:
    void _setRenderRect(IsoTile& tile) override;
    void transform(IsoTile& tile, display::RasterPaths& surface, int x, int y) override;
};

} // namespace mirel::legacy
