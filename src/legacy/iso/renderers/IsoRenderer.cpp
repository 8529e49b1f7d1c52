/*
 * Treats each tile as a level diamond in its box. Region lookup turns the screen rectangle into a
 * world corner and a size in tiles for the shared diamond walk, and drawing reuses one matrix
 * built in the constructor, so it keeps the tile size and zoom the projection had then.
 */
#include "legacy/iso/renderers/IsoRenderer.h"

#include "legacy/iso/projection/IsoProjection.h"
#include "legacy/iso/terrain/IsoMap.h"
#include "platform/display/RasterImage.h"

#include <cmath>

namespace mirel::legacy {

using display::RasterPaths;

// With tileWidth 64, tileHeight 32, tileArtSize 64 and zoom32 32, texel (64, 0) lands on the right
// corner (64, 16) and (0, 64) on the left corner (0, 16).
Matrix flatDiamondMatrix(const IsoProjection& projection) {
    const double s = double(projection.tileWidth) / std::max(projection.tileArtSize, 1);
    const double q = double(projection.tileHeight) / std::max(projection.tileWidth, 1);
    return {s / 2, s * q / 2, -s / 2, s * q / 2, double(projection.zoom32), 0};
}

IsoRenderer::IsoRenderer(IsoMap& map, const IsoProjection& projection, DecalManager& decals)
    : BaseRenderer(map, projection, decals), _flatMatrix(flatDiamondMatrix(projection)) {}

unsigned IsoRenderer::getTilesInRegion(const IntRect& region, std::vector<IsoTile*>& result, int startSortIndex) {
    Point corner;
    _projection.screenToWorld(0, 0, corner, region);
    const int w = int(std::ceil(double(region.x2 - region.x1) / _projection.tileWidth));
    const int h = int(std::ceil(double(region.y2 - region.y1) / _projection.tileHeight));
    return _getIndexesInDiamond(result, corner.x, corner.y, w, h, nullptr, startSortIndex);
}

bool IsoRenderer::projectionToTerrain(int x, int y, Point& out) {
    _projection.projectionToXYWorldPlane(x, y, out);
    return true;
}

void IsoRenderer::_setRenderRect(IsoTile& tile) {
    BaseRenderer::_setRenderRect(tile);
    // Cell (3, 1) with zoom32 32 starts at x = 32.
    tile.projectionRect.x1 = (int(tile.worldX) - int(tile.worldY) - 1) * _projection.zoom32;
    tile.projectionRect.x2 = tile.projectionRect.x1 + _projection.tileWidth;
    tile.projectionRect.y1 = tile.top;
    tile.projectionRect.y2 = tile.bottom;
}

void IsoRenderer::transform(IsoTile&, RasterPaths& surface, int x, int y) {
    fillFlatDiamond(surface, _flatMatrix, x, y);
}

} // namespace mirel::legacy
