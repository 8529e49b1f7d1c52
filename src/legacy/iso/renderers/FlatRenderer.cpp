/*
 * Lays tiles out as an upright grid, where a tile's box is its cell times the tile size. The
 * region lookup divides by the same factors that _setRenderRect multiplies by, so the two have to
 * change together.
 */
#include "legacy/iso/renderers/FlatRenderer.h"

#include "legacy/iso/projection/IsoProjection.h"
#include "platform/display/RasterImage.h"

#include <cmath>

namespace mirel::legacy {

using display::RasterPaths;

unsigned FlatRenderer::getTilesInRegion(const IntRect& region, std::vector<IsoTile*>& result, int) {
    result.clear();
    const double tileWidth = std::max(_projection.tileWidth, 1);
    const double tileHeight = std::max(_projection.tileHeight, 1);
    // Floor at the start and ceil at the end keep partly covered tiles: with a tileHeight of 32,
    // y1 = 40 and y2 = 70 give rows 1 and 2, endRow being 3 and excluded.
    const int firstRow = std::max(0, int(std::floor(region.y1 / tileHeight)));
    const int endRow = std::min(heightOfMap(), int(std::ceil(region.y2 / tileHeight)));
    const int firstColumn = std::max(0, int(std::floor(region.x1 / tileWidth)));
    const int endColumn = std::min(widthOfMap(), int(std::ceil(region.x2 / tileWidth)));
    for (int y = firstRow; y < endRow; ++y) {
        for (int x = firstColumn; x < endColumn; ++x)
            result.push_back(&_getTile(x, y));
    }
    return unsigned(result.size());
}

bool FlatRenderer::projectionToTerrain(int x, int y, Point& out) {
    _projection.projectionToXYWorldPlane(x, y, out);
    return true;
}

void FlatRenderer::_setRenderRect(IsoTile& tile) {
    BaseRenderer::_setRenderRect(tile);
    tile.projectionRect = {int(tile.worldX) * _projection.tileWidth, int(tile.worldY) * _projection.tileHeight,
                           int(tile.worldX + 1) * _projection.tileWidth, int(tile.worldY + 1) * _projection.tileHeight};
}

void FlatRenderer::transform(IsoTile&, RasterPaths& surface, int x, int y) {
    // The translation moves texel (0, 0) to the rectangle's corner.
    surface.beginBitmapFill(_canvas.active, Matrix::translation(x, y), false, false);
    surface.drawRect(x, y, _projection.tileWidth, _projection.tileHeight);
    surface.endFill();
}

} // namespace mirel::legacy
