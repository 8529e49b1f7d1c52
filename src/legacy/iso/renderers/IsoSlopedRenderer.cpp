/*
 * Shapes, paints and hit-tests tiles on uneven ground. A tile is either stepped, a level top with
 * upright sides, or sloped, two triangles that meet along its left-right diagonal. _setRenderRect
 * settles the box, the side flags and the corner values; transform and projectionToTerrain read
 * them later, so a tile must be shaped before either can use it. The hit test looks at cached
 * tiles only, walking from the viewer's side toward the back and taking the first that covers the
 * point.
 */
#include "legacy/iso/renderers/IsoSlopedRenderer.h"

#include "foundation/Log.h"
#include "foundation/QMatrix.h"
#include "legacy/iso/projection/IsoProjection.h"
#include "legacy/iso/renderers/IsoRenderer.h"
#include "legacy/iso/terrain/IsoMap.h"
#include "platform/display/RasterImage.h"

#include <cfloat>
#include <cmath>
#include <numbers>

namespace mirel::legacy {
namespace {

using display::RasterPaths;

constexpr double SLOPED_MISS = -1000;

bool missedTerrain(Point& out) {
    out = {SLOPED_MISS, SLOPED_MISS};
    return false;
}

} // namespace

IsoSlopedRenderer::IsoSlopedRenderer(IsoMap& map, const IsoProjection& projection, DecalManager& decals)
    : BaseRenderer(map, projection, decals), _flatMatrix(flatDiamondMatrix(projection)) {}

unsigned IsoSlopedRenderer::getTilesInRegion(const IntRect& region, std::vector<IsoTile*>& result,
                                             int startSortIndex) {
    return heightRegionQuery(region, result, startSortIndex);
}

// A forced mode answers for the neighbour offsets too, so a tile forced to sloped never enters the
// side tests in _setRenderRectSloped.
bool IsoSlopedRenderer::_isStepped(const IsoTile& tile, int dx, int dy) const {
    if (tile.forceTileMode == IsoTile::FORCE_TILE_MODE_STEPPED)
        return true;
    if (tile.forceTileMode == IsoTile::FORCE_TILE_MODE_SLOPED)
        return false;
    return _map.isStepped(tile.worldX, tile.worldY, dx, dy);
}

void IsoSlopedRenderer::_setRenderRect(IsoTile& tile) {
    BaseRenderer::_setRenderRect(tile);
    if (_isStepped(tile, 0, 0))
        _setRenderRectStepped(tile);
    else
        _setRenderRectSloped(tile);
}

void IsoSlopedRenderer::_setRenderRectStepped(IsoTile& tile) {
    steppedFootprint(tile);
    tile.backFacing = false;
    tile.isFlat = false;
    const int x = int(tile.worldX);
    const int y = int(tile.worldY);
    const int zoom16 = _projection.zoom16;
    // Screen y grows downward, and mid is the height on screen of a level top's left and right
    // corners. A neighbour value greater than mid therefore lies lower and leaves a side open.
    const int mid = tile.top + zoom16;
    const int d = _projection.getScreenY(x + 1, y + 1, storedHeight(x + 1, y + 1));
    const bool leftStepped = _isStepped(tile, 0, 1);
    const bool rightStepped = _isStepped(tile, 1, 0);
    tile.showLeft = leftStepped ? tile.left > mid : tile.left > mid || d > mid;
    tile.showRight = rightStepped ? tile.right > mid : tile.right > mid || d > mid;
    // From here on left and right hold the foot of the side faces, which _transformIsoStepped
    // turns into face heights. Toward a sloped neighbour the lower end of the shared edge counts,
    // with d moved up by zoom16 to compare it with l: for zoom16 16, l = 120 and d = 150, left
    // becomes 134.
    if (tile.showLeft) {
        const int l = _projection.getScreenY(x, y + 1, storedHeight(x, y + 1));
        tile.left = leftStepped ? l : std::max(l, d - zoom16);
    }
    if (tile.showRight) {
        const int r = _projection.getScreenY(x + 1, y, storedHeight(x + 1, y));
        tile.right = rightStepped ? r : std::max(r, d - zoom16);
    }
    // The right face's height is added before the left face's foot is included. In the other order
    // the addition would also push down an extent that already holds the left face.
    if (tile.showRight)
        tile.projectionRect.y2 += tile.right - tile.top - zoom16;
    if (tile.showLeft)
        tile.projectionRect.includeY(tile.left + _projection.zoom32 - zoom16);
}

void IsoSlopedRenderer::_setRenderRectSloped(IsoTile& tile) {
    const int x = int(tile.worldX);
    const int y = int(tile.worldY);
    tile.sortIndex = x + y;
    tile.projectionRect.x1 = (x - y - 1) * _projection.zoom32;
    tile.projectionRect.x2 = tile.projectionRect.x1 + _projection.tileWidth;
    // All four corners compete for both edges of the box, because a raised near corner can stand
    // above the far one on screen.
    tile.projectionRect.y1 = std::min({tile.top, tile.bottom, tile.left, tile.right});
    tile.projectionRect.y2 = std::max({tile.top, tile.bottom, tile.left, tile.right});

    // The middle of the left-right diagonal decides which triangles face the viewer. With left and
    // right at 116, a top of 100 shows the upper one and a bottom of 90 hides the lower one; a top
    // of 120 with a bottom of 110 hides both, which makes the tile back-facing.
    const int mid = (tile.right + tile.left) / 2;
    const bool upperFaces = tile.top < mid;
    const bool lowerFaces = tile.bottom > mid;
    tile.backFacing = false;
    tile.isFlat = false;
    if (upperFaces && lowerFaces) {
        // Corners beyond the far edges stand at the height of the nearest one on the map.
        const auto at = [&](int cx, int cy) {
            return storedHeight(std::min(cx, widthOfMap() - 1), std::min(cy, heightOfMap() - 1));
        };
        const std::uint32_t own = at(x, y);
        // Four equal heights let _transformIsoSloped paint one diamond with the fixed matrix
        // instead of two triangles.
        tile.isFlat = at(x + 1, y) == own && at(x + 1, y + 1) == own && at(x, y + 1) == own;
    } else if (!upperFaces && !lowerFaces) {
        tile.backFacing = true;
    }

    const int zoom16 = _projection.zoom16;
    // Sides are considered only toward a stepped neighbour; a sloped one shares the corner heights
    // along the edge, so the two surfaces meet.
    if (_isStepped(tile, 0, 1)) {
        const int g = _projection.getScreenY(x, y + 1, storedHeight(x, y + 1)) + zoom16;
        tile.showLeft = g > tile.left || g > tile.bottom;
    }
    if (_isStepped(tile, 1, 0)) {
        const int g = _projection.getScreenY(x + 1, y, storedHeight(x + 1, y)) + zoom16;
        tile.showRight = g > tile.right || g > tile.bottom;
    }
    // The side triangles reach at most zoom16 below the left or right corner, so one addition
    // covers both sides.
    if (tile.showLeft || tile.showRight)
        tile.projectionRect.y2 += zoom16;
}

void IsoSlopedRenderer::transform(IsoTile& tile, RasterPaths& surface, int x, int y) {
    // This must give the answer _setRenderRect got, since the two forms use left and right
    // differently. After a mode change the tile has to be reshaped before it is drawn.
    if (_isStepped(tile, 0, 0))
        _transformIsoStepped(tile, surface, x, y);
    else
        _transformIsoSloped(tile, surface, x, y);
}

// Opens a fill and leaves it open; the outline has to follow. Without a picture the face gets the
// plain shade.
void IsoSlopedRenderer::fillSideFace(RasterPaths& surface, const Picture& image, const Matrix& matrix,
                                     bool smoothing, std::uint32_t shade) const {
    if (image)
        surface.beginBitmapFill(image, matrix, true, smoothing);
    else
        surface.beginFill(shade);
}

void IsoSlopedRenderer::_transformIsoStepped(IsoTile& tile, RasterPaths& surface, int x, int y) {
    drawSteppedTopFace(surface, x, y);
    if (!tile.showLeft && !tile.showRight)
        return;
    const auto [leftShade, rightShade] = sideShades(tile);
    const double slope = double(_projection.zoom16) / _projection.zoom32 / std::numbers::sqrt2;
    const auto draw = [&](bool left) {
        // The face height is what remains below the level top's side corner: left = 134, top = 100
        // and zoom16 = 16 give 18.
        const int f = (left ? tile.left : tile.right) - tile.top - _projection.zoom16;
        Matrix matrix{1 / std::numbers::sqrt2, left ? slope : -slope, 0, 1 / std::numbers::sqrt2,
                      double(_projection.zoom32 + x), double(y)};
        if (_sideDisplayMode == SIDE_TILE_BOTTOM_UP) {
            // Moving the origin down by the face height ties the art to the foot of the face
            // instead of its top.
            matrix.ty = y + f;
        } else if (_sideDisplayMode == SIDE_STRETCH) {
            // k is the face height in units of 32 unzoomed pixels, and scales the art to fit: at
            // zoom 1, f = 48 gives k = 1.5 and an origin 32 below y. A height that rounds to zero
            // skips this face alone, as the division below would fail.
            const double k = int(f / _projection.zoom + 0.5) / 32.0;
            if (k == 0)
                return;
            matrix.ty = y + f / k;
            matrix.d = k / std::numbers::sqrt2;
        }
        fillSideFace(surface, left ? tile.leftBitmap : tile.rightBitmap, matrix, f > _projection.tileHeight,
                     left ? leftShade : rightShade);
        if (left)
            fillLeftQuad(surface, x, y, f);
        else
            fillRightQuad(surface, x, y, f);
    };
    if (tile.showLeft)
        draw(true);
    if (tile.showRight)
        draw(false);
}

void IsoSlopedRenderer::_transformIsoSloped(IsoTile& tile, RasterPaths& surface, int x, int y) {
    if (tile.isFlat)
        return fillFlatDiamond(surface, _flatMatrix, x, y);
    // Sides are painted even when the top faces away, since their flags are settled separately.
    if (!tile.backFacing)
        fillSlopedTop(tile, surface, x, y);
    if (tile.showLeft || tile.showRight)
        fillSlopedSides(tile, surface, x, y);
}

void IsoSlopedRenderer::fillSlopedTop(const IsoTile& tile, RasterPaths& surface, int x, int y) {
    const int y1 = tile.projectionRect.y1;
    const int t = tile.top - y1;
    const int r = tile.right - y1;
    const int b = tile.bottom - y1;
    const int l = tile.left - y1;
    const int m = (r + l) / 2;
    // The art is tileWidth / resolution texels wide, and k cancels that width so that its edges
    // end on the tile's corners. With tileWidth 64 and resolution 0.5, texel 128 along the first
    // axis lands 128 * 20 * 0.5 / 64 = 20 below the top when right - top is 20.
    const double k = _projection.resolution / _projection.tileWidth;
    const double s = _projection.resolution;
    const int zoom32 = _projection.zoom32;
    const int width = _projection.tileWidth;

    if (m > t) {
        const Matrix upper{s / 2, (tile.right - tile.top) * k, -s / 2, (tile.left - tile.top) * k,
                           double(zoom32 + x), double(y + t)};
        surface.beginBitmapFill(_canvas.active, upper, false, false);
        surface.moveTo(x, y + l);
        surface.lineTo(x + zoom32, y + t);
        surface.lineTo(x + width, y + r);
        surface.endFill();
    }
    if (m < b) {
        const int downLeft = tile.bottom - tile.left;
        const int downRight = tile.bottom - tile.right;
        // The origin is the missing fourth corner of the parallelogram through left, right and
        // bottom. For corners at 116, 120 and 140 it lies at 140 - 24 - 20 = 96, and the art's
        // last texel then falls on the bottom corner. tryPlane uses the same point as its ty.
        const Matrix lower{s / 2, downLeft * k, -s / 2, downRight * k, double(zoom32 + x),
                           double(y + b - downLeft - downRight)};
        surface.beginBitmapFill(_canvas.active, lower, false, false);
        surface.moveTo(x, y + l);
        surface.lineTo(x + width, y + r);
        surface.lineTo(x + zoom32, y + b);
        surface.endFill();
    }
}

void IsoSlopedRenderer::fillSlopedSides(const IsoTile& tile, RasterPaths& surface, int x, int y) {
    const int y1 = tile.projectionRect.y1;
    const int r = tile.right - y1;
    const int b = tile.bottom - y1;
    const int l = tile.left - y1;
    const int zoom32 = _projection.zoom32;

    const auto [leftShade, rightShade] = sideShades(tile);
    // This is the stretch rule of the stepped faces for a fixed face height of zoom16: at zoom 1
    // and zoom16 16, k2 is 0.5 and ty is y + 32. When k2 rounds to zero neither side is painted.
    const double k2 = int(_projection.zoom16 / _projection.zoom + 0.5) / 32.0;
    if (k2 == 0)
        return;
    const double slope = double(_projection.zoom16) / zoom32 / std::numbers::sqrt2;
    const double ty = y + _projection.zoom16 / k2;
    if (tile.showLeft) {
        fillSideFace(surface, tile.leftBitmap,
                     {1 / std::numbers::sqrt2, slope, 0, k2 / std::numbers::sqrt2, double(zoom32 + x), ty}, false,
                     leftShade);
        // The wedge lies between the tile's slanted edge and the level line that starts at its
        // left corner, which is zoom16 lower at the centre.
        surface.moveTo(x, y + l);
        surface.lineTo(x + zoom32, y + b);
        surface.lineTo(x + zoom32, y + l + _projection.zoom16);
        surface.endFill();
    }
    if (tile.showRight) {
        fillSideFace(surface, tile.rightBitmap,
                     {1 / std::numbers::sqrt2, -slope, 0, k2 / std::numbers::sqrt2, double(zoom32 + x), ty}, false,
                     rightShade);
        surface.moveTo(x + zoom32, y + b);
        surface.lineTo(x + _projection.tileWidth, y + r);
        surface.lineTo(x + zoom32, y + r + _projection.zoom16);
        surface.endFill();
    }
}

double IsoSlopedRenderer::getZAt(double x, double y) {
    const int ix = int(x);
    const int iy = int(y);
    if (_map.contains(ix, iy) && _map.isSteppedByIndex(ix + (long long)iy * _map.width))
        return BaseRenderer::getZAt(x, y);
    const double fx = x - ix;
    const double fy = y - iy;
    const bool lastColumn = ix + 1 >= widthOfMap();
    const bool lastRow = iy + 1 >= heightOfMap();
    // The heights are held as doubles because the stored values are unsigned; a downhill
    // difference would otherwise wrap around.
    const double h00 = storedHeight(ix, iy);
    const double h01 = lastRow ? h00 : storedHeight(ix, iy + 1);
    const double h10 = lastColumn ? h00 : storedHeight(ix + 1, iy);
    // Past the last row or column a corner takes the height of the nearest one on the map, as in
    // the flatness test.
    const double h11 = !lastRow && !lastColumn ? storedHeight(ix + 1, iy + 1) : lastColumn && !lastRow ? h01
                                                                           : lastRow && !lastColumn  ? h10
                                                                                                     : h00;
    // Each half is interpolated from its own outer corner, so both agree on the diagonal. With h00
    // = 0, h10 = 10, h01 = 20 and h11 = 50, the point (0.5, 0.25) gives 10 and (0.75, 0.75) gives
    // 32.5.
    if (fx + fy <= 1)
        return h00 + (h10 - h00) * fx + (h01 - h00) * fy;
    return h11 + (h10 - h11) * (1 - fy) + (h01 - h11) * (1 - fx);
}

// Maps tile coordinates to the screen as the matching triangle in fillSlopedTop does, then inverts
// that to find where in the tile the point lies. With tileWidth 64, zoom32 32, x1 = 0, top = 100
// and left = right = 116, the point (32, 108) yields u = v = 0.25.
bool IsoSlopedRenderer::tryPlane(const IsoTile& tile, bool upper, int x, int y, Point& out,
                                 NearestMiss& nearest) const {
    const double width = _projection.tileWidth;
    QMatrix plane;
    plane.a = 0.5;
    plane.c = -0.5;
    plane.tx = tile.projectionRect.x1 + _projection.zoom32;
    if (upper) {
        plane.b = (tile.right - tile.top) / width;
        plane.d = (tile.left - tile.top) / width;
        plane.ty = tile.top;
    } else {
        plane.b = (tile.bottom - tile.left) / width;
        plane.d = (tile.bottom - tile.right) / width;
        plane.ty = tile.right + tile.left - tile.bottom;
    }
    // This is the plane's determinant; at zero the plane is seen edge-on and has no inverse.
    if ((plane.b + plane.d) / 2 == 0)
        return false;
    plane.invert();
    const Point tilePoint = plane.apply(Point(x, y)) * (1 / width);
    const double u = tilePoint.x;
    const double v = tilePoint.y;
    const bool inside = u >= 0 && u <= 1 && v >= 0 && v <= 1;
    // Each triangle reaches 0.1 past the diagonal u + v = 1, so a point on the seam is not lost to
    // rounding.
    if (inside && (upper ? u + v < 1.1 : u + v > 0.9)) {
        out = {tile.worldX + u, tile.worldY + v};
        return true;
    }
    // Squaring removes the sign, and the smallest product of u and v wins: (1.5, 0.1) scores
    // 0.0225 and beats (-1, 0.5) with 0.25.
    const double score = (u * v) * (u * v);
    if (score < nearest.score)
        nearest = {score, tile.index};
    return false;
}

bool IsoSlopedRenderer::projectionToTerrain(int x, int y, Point& out) {
    const SearchStart start = searchStart(x, y);
    long long cx = start.x;
    long long cy = start.y;
    bool rowFirst = start.rowFirst;
    NearestMiss nearest;
    // The step limit is a backstop that ends the walk with an error.
    const double limit = 2 * start.cap + 200;
    for (int steps = 1;; ++steps) {
        if (steps > limit) {
            Log::error("projection to terrain unable to determine location");
            return missedTerrain(out);
        }
        const IsoTile* tile = _map.contains(cx, cy) ? cachedTile(cx + cy * widthOfMap()) : nullptr;
        // Only y is compared here; the stepped and plane tests settle x.
        if (tile && tile->projectionRect.y1 < y && y < tile->projectionRect.y2) {
            if (_isStepped(*tile, 0, 0)) {
                if (steppedHitTest(tile->index, x, y, out))
                    return true;
            } else if (tryPlane(*tile, true, x, y, out, nearest) || tryPlane(*tile, false, x, y, out, nearest)) {
                return true;
            }
        }
        // Alternating the steps keeps the walk in one screen column: from (5, 5) with the row
        // first it visits (5, 4), (4, 4) and (4, 3).
        if (rowFirst)
            --cy;
        else
            --cx;
        if (cx < 0 && cy < 0)
            break;
        rowFirst = !rowFirst;
    }
    // With no exact hit, the best miss from tryPlane still counts as found and yields that tile's
    // whole cell without a fraction. A score left at DBL_MAX means no sloped tile recorded a miss.
    const IsoTile* closest = nearest.score == DBL_MAX ? nullptr : cachedTile(nearest.index);
    if (!closest)
        return missedTerrain(out);
    out = {double(closest->worldX), double(closest->worldY)};
    return true;
}

} // namespace mirel::legacy
