/*
 * Draws tiles as level blocks and finds the block under a screen point. The render rectangle and
 * the side faces both test how far the left and right corners fall below `top + zoom16`, so the
 * two tests must change together. Picking walks back from a start cell until `steppedHitTest`
 * accepts a tile.
 */
#include "legacy/iso/renderers/IsoSteppedRenderer.h"

#include "foundation/Log.h"
#include "legacy/iso/projection/IsoProjection.h"
#include "legacy/iso/terrain/IsoMap.h"
#include "platform/display/RasterImage.h"

#include <cmath>

namespace mirel::legacy {
namespace {

using display::RasterPaths;

constexpr int STEPPED_SEARCH_LIMIT = 2000;
constexpr double MISSED = -1000;
/// Heights around level ground draw unlit.
constexpr std::uint32_t UNLIT_LOW = 124;
constexpr std::uint32_t UNLIT_HIGH = 132;

bool missed(Point& out) {
    out = {MISSED, MISSED};
    return false;
}

} // namespace

unsigned IsoSteppedRenderer::getTilesInRegion(const IntRect& region, std::vector<IsoTile*>& result,
                                              int startSortIndex) {
    return heightRegionQuery(region, result, startSortIndex);
}

void IsoSteppedRenderer::_setRenderRect(IsoTile& tile) {
    BaseRenderer::_setRenderRect(tile);
    steppedFootprint(tile);
    // A side corner beyond `mid` means a visible face, as high as the excess. With zoom16 at 16,
    // top 100 and right 140, `mid` is 116 and the right face is 24 high.
    const int mid = tile.top + _projection.zoom16;
    if (tile.right > mid)
        tile.projectionRect.y2 += tile.right - tile.top - _projection.zoom16;
    if (tile.left > mid)
        tile.projectionRect.y2 = std::max(tile.projectionRect.y2, tile.left + _projection.zoom32 - _projection.zoom16);
}

void IsoSteppedRenderer::transform(IsoTile& tile, RasterPaths& surface, int x, int y) {
    drawSteppedTopFace(surface, x, y);
    const int mid = tile.top + _projection.zoom16;
    const bool left = tile.left > mid;
    const bool right = tile.right > mid;
    if (!left && !right)
        return;
    const auto [leftShade, rightShade] = sideShades(tile);
    if (left) {
        surface.beginFill(leftShade);
        fillLeftQuad(surface, x, y, tile.left - tile.top - _projection.zoom16);
    }
    if (right) {
        surface.beginFill(rightShade);
        fillRightQuad(surface, x, y, tile.right - tile.top - _projection.zoom16);
    }
}

// The scalar is ignored. The gain runs from 0.75 at height 0 to 1.25 at 255; heights 124 to 132
// inclusive skip it, where it would be within one percent of 1.
void IsoSteppedRenderer::_applyLighting(IsoTile& tile, double) {
    if (tile.worldZ < UNLIT_LOW || tile.worldZ > UNLIT_HIGH)
        _applyGain(tile.worldZ / 255.0 / 2 + 0.75);
}

bool IsoSteppedRenderer::projectionToTerrain(int x, int y, Point& out) {
    const SearchStart start = searchStart(x, y);
    const long long width = widthOfMap();
    long long index = start.x + start.y * width;
    bool rowFirst = start.rowFirst;
    for (int steps = 1; index >= 0; ++steps) {
        if (steps > STEPPED_SEARCH_LIMIT) {
            Log::error("resolution was hosed!");
            return missed(out);
        }
        if (steppedHitTest(index, x, y, out))
            return true;
        // Rows and columns take turns, so the walk follows a diagonal of the grid.
        index -= rowFirst ? width : 1;
        rowFirst = !rowFirst;
    }
    return missed(out);
}

} // namespace mirel::legacy
