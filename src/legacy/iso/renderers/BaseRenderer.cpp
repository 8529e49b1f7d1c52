/*
 * Holds what the tile renderers share: a cache of tiles, their corner heights on screen, their
 * texturing and light, and the geometry for finding the tile under a pixel. A region query turns a
 * screen rectangle into a diamond of cells and creates the tiles it lacks. drawTexture then builds
 * a tile's picture on the canvas and hands it to transform, which puts it on the surface. The
 * canvas is one object reused for tile after tile, so a picture must be taken from it before the
 * next one is set.
 */
#include "legacy/iso/renderers/BaseRenderer.h"

#include "foundation/Log.h"
#include "legacy/iso/decals/DecalManager.h"
#include "legacy/iso/projection/IsoProjection.h"
#include "legacy/iso/terrain/IsoMap.h"
#include "legacy/iso/terrain/IsoTileStyle.h"
#include "platform/display/RasterImage.h"

#include <cmath>
#include <numbers>

namespace mirel::legacy {
namespace {

using display::RasterImage;
using display::RasterPaths;

constexpr double HALF_ROOT2 = std::numbers::sqrt2 / 2;
constexpr double QUARTER_ROOT2 = std::numbers::sqrt2 / 4;
/// The tallest terrain that the region queries and the searches allow for, in height units.
constexpr double MAX_HEIGHT_UNITS = 256;
constexpr double WIDEN_FRACTION = 0.45;
constexpr std::uint32_t PREVIEW_EMPTY_FILL = 0x01000000;

/// The light of a tile: only the red, green and blue gains of the identity change.
display::ColorMatrix gainMatrix(double gain) {
    return {gain, 0, 0, 0, 0, 0, gain, 0, 0, 0, 0, 0, gain, 0, 0, 0, 0, 0, 1, 0};
}

} // namespace

BaseRenderer::BaseRenderer(IsoMap& map, const IsoProjection& projection, DecalManager& decals)
    : _map(map), _projection(projection), _decalManager(decals),
      _canvas(projection.tileArtSize, projection.tileArtSize) {}

int BaseRenderer::widthOfMap() const {
    return int(_map.width);
}

int BaseRenderer::heightOfMap() const {
    return int(_map.height);
}

// Cells off the map count as height 0, so callers need no check of their own.
std::uint32_t BaseRenderer::storedHeight(long long x, long long y) const {
    return _map.contains(x, y) ? _map.heightAt(x + y * _map.width) : 0;
}

// Looks a tile up without creating it, so clearing and hit tests do not grow the cache.
IsoTile* BaseRenderer::cachedTile(long long index) const {
    const auto found = _tileCache.find(index);
    return found == _tileCache.end() ? nullptr : found->second.get();
}

int BaseRenderer::_getProjectionY(int x, int y) const {
    return _projection.getScreenY(x, y, storedHeight(x, y));
}

// The corners of a tile are the projected heights of its own cell and of the next cells in x and
// y. Past the far edges there is no next cell, so the corner continues level from the known ones:
// with a tile height of 32 and top at 100, a last-column tile gets right 116, and the far corner
// tile gets bottom 132.
void BaseRenderer::_setRenderRect(IsoTile& tile) {
    const int x = int(tile.worldX);
    const int y = int(tile.worldY);
    const bool lastColumn = x == widthOfMap() - 1;
    const bool lastRow = y == heightOfMap() - 1;
    const int halfTile = _projection.tileHeight / 2;
    tile.edgeTile = x == 0 || y == 0 || lastColumn || lastRow;
    tile.top = _getProjectionY(x, y);
    tile.right = lastColumn ? tile.top + halfTile : _getProjectionY(x + 1, y);
    tile.left = lastRow ? tile.top + halfTile : _getProjectionY(x, y + 1);
    if (!lastRow && !lastColumn)
        tile.bottom = _getProjectionY(x + 1, y + 1);
    else if (lastRow && lastColumn)
        tile.bottom = tile.top + _projection.tileHeight;
    else if (lastRow)
        tile.bottom = tile.right + halfTile;
    else
        tile.bottom = tile.left + halfTile;
}

// The cell must be on the map, since x equal to the width would yield the index of the next row's
// first tile. The cache owns tiles through pointers, so references and query results stay valid
// when other tiles are added.
IsoTile& BaseRenderer::_getTile(int x, int y) {
    const long long index = x + (long long)y * widthOfMap();
    auto& cached = _tileCache[index];
    if (!cached) {
        cached = createTile(x, y);
        cached->forceTileMode = IsoTile::FORCE_TILE_MODE_DISABLED;
    }
    return *cached;
}

std::unique_ptr<IsoTile> BaseRenderer::createTile(int x, int y) {
    auto tile = std::make_unique<IsoTile>();
    tile->worldX = std::uint32_t(x);
    tile->worldY = std::uint32_t(y);
    tile->worldZ = storedHeight(x, y);
    tile->index = toInt(x + double(y) * widthOfMap());
    _setRenderRect(*tile);
    return tile;
}

// Walks the diamond in screen rows: a step in c goes one tile to the right, a step in r one tile
// down, and two staggered rows belong to each r. From (5, 5) with w 2 and h 1 it visits (5,4)
// (6,3), then (5,5) (6,4) (7,3), then (6,5) (7,4). The sum of x and y is constant along a row and
// grows from row to row, so the result is ordered from back to front.
unsigned BaseRenderer::_getIndexesInDiamond(std::vector<IsoTile*>& result, double topLeftTileX, double topLeftTileY,
                                            int w, int h, const IntRect* crop, int startSortIndex) {
    result.clear();
    const double fx = std::floor(topLeftTileX);
    const double fy = std::floor(topLeftTileY);
    // A corner far enough inside its cell pushes the opposite edge into one more column; the same
    // goes for rows below.
    if (topLeftTileX - fx > WIDEN_FRACTION)
        ++w;
    if (topLeftTileY - fy > WIDEN_FRACTION)
        ++h;
    const long long baseX = (long long)fx;
    const long long baseY = (long long)fy;
    const auto visit = [&](long long x, long long y) {
        if (_map.contains(x, y))
            result.push_back(&_getTile(int(x), int(y)));
    };
    for (long long r = 0; r <= h; ++r) {
        // Compares the row's sum of x and y, so whole rows before the start index are skipped.
        if (baseX + baseY + 2 * r - 1 >= startSortIndex) {
            for (long long c = 0; c < w; ++c)
                visit(baseX + c + r, baseY - c + r - 1);
        }
        if (r != h && baseX + baseY + 2 * r >= startSortIndex) {
            for (long long c = 0; c <= w; ++c)
                visit(baseX + c + r, baseY - c + r);
        }
    }
    if (crop) {
        // Drops tiles that show no face and tiles outside the region. This relies on
        // projectionRect, which the base _setRenderRect does not fill but steppedFootprint does.
        std::erase_if(result, [&](const IsoTile* tile) {
            const bool hidden = tile->backFacing && !tile->showLeft && !tile->showRight;
            return hidden || !tile->projectionRect.doesInterSect(*crop);
        });
    }
    return unsigned(result.size());
}

void BaseRenderer::clearTileTexture(int x, int y, IntRect& dirty) {
    if (!_map.contains(x, y))
        return;
    // A tile that is not cached has no rectangle to report.
    if (const IsoTile* tile = cachedTile(x + (long long)y * widthOfMap()))
        dirty.includeRect(tile->projectionRect);
}

// Collects the rectangle before and after the change, since a new height moves the tile on screen
// and both places need redrawing. Corners also read the cells at x + 1 and y + 1, so a changed
// height affects the neighbours before this tile too; the call renews just the tile it is given.
void BaseRenderer::clearTileShape(int x, int y, IntRect& dirty) {
    if (!_map.contains(x, y))
        return;
    IsoTile* tile = cachedTile(x + (long long)y * widthOfMap());
    if (!tile)
        return;
    dirty.includeRect(tile->projectionRect);
    tile->showLeft = false;
    tile->showRight = false;
    // Renewed before the shape is, because steppedFootprint derives the ground level from it.
    tile->worldZ = storedHeight(x, y);
    _setRenderRect(*tile);
    dirty.includeRect(tile->projectionRect);
}

void BaseRenderer::drawTexture(IsoTile& tile, RasterPaths& surface, int x, int y) {
    tile.styleIndex = int(_map.idAt(tile.index));
    IsoTileStyle* found = _map.styleOfId(std::uint32_t(tile.styleIndex));
    IsoTileStyle& style = found ? *found : *IsoTileStyle::INVALID_TILE();

    tile.leftBitmap = nullptr;
    tile.rightBitmap = nullptr;
    // The side faces come first, so that the canvas is left holding the top face when transform
    // runs. The left face is brightened and the right one darkened, which sets them apart from the
    // top.
    if (tile.showLeft) {
        _canvas.setActive(style.getFlatBitmap(IsoTileStyle::USAGE_ID_LEFT));
        _applyLighting(tile, 1.25);
        tile.leftBitmap = _canvas.active;
    }
    if (tile.showRight) {
        _canvas.setActive(style.getFlatBitmap(IsoTileStyle::USAGE_ID_RIGHT));
        _applyLighting(tile, 0.75);
        tile.rightBitmap = _canvas.active;
    }
    // Variations by position are used just for tiles without side faces.
    _canvas.setActive(tile.showLeft || tile.showRight ? style.getFlatBitmap(IsoTileStyle::USAGE_ID_NORMAL)
                                                      : style.getFlatBitmapVariation(tile.worldX, tile.worldY));
    _map.createBlendMap(tile, style, _canvas);
    // Decals go on before the light, so they are shaded together with the ground.
    _decalManager.renderDecals(tile, _canvas, 0);
    _applyLighting(tile, 1);
    transform(tile, surface, x, y);
}

void BaseRenderer::_applyGain(double gain) {
    _canvas.applyColorMatrix(gainMatrix(gain));
}

// Chooses between two kinds of light. With vertex light, a stepped tile gets the plain factor and
// a sloped one is shaded from its four corners. Without it, a sloped tile is brightened or
// darkened by its tilt. No relief is applied where the view has no heights, and this test also
// keeps the division by zoomZUnit below from meeting zero.
void BaseRenderer::_applyLighting(IsoTile& tile, double scalar) {
    if (!_map.useReliefMap || !_projection.hasZ || _projection.zoomZUnit == 0)
        return;
    const bool stepped = _map.isSteppedByIndex(tile.index);
    if (_map.useVertexLight) {
        if (stepped)
            return _applyGain(scalar);
        // Corners beyond the far edges take the light of the nearest corner on the map.
        const long long w = widthOfMap();
        const long long i = tile.index;
        const long long right = tile.worldX + 1 < _map.width ? 1 : 0;
        const long long below = tile.worldY + 1 < _map.height ? w : 0;
        const double lights[] = {_map.lightAt(i), _map.lightAt(i + right), _map.lightAt(i + right + below),
                                 _map.lightAt(i + below)};
        if (std::ranges::all_of(lights, [](double light) { return light == 0; }))
            return;
        _map.lighter.applyLight(*_canvas.clone(), lights[0], lights[1], lights[2], lights[3]);
        return;
    }
    if (tile.isFlat)
        return;
    double gain = 1;
    if (!stepped) {
        // The difference of the two corners, divided by the pixels per height unit, is the tilt in
        // height units. A right corner 10 units higher gives 1.2; 20 units would give 1.4 and are
        // held to 1.33 below.
        gain = 1 + ((tile.right - tile.left) / _projection.zoomZUnit) / 50;
        if (gain == 1)
            return;
    }
    _applyGain(std::clamp(gain, 0.66, 1.33) * scalar);
}

// Gives the stored height of the cell that contains the point, without blending towards its
// neighbours.
double BaseRenderer::getZAt(double x, double y) {
    return storedHeight((long long)x, (long long)y);
}

// Writes to the map alone; a cached tile takes the new height when clearTileShape runs for it.
void BaseRenderer::updateHeight(unsigned x, unsigned y, unsigned height) {
    if (_map.contains(x, y))
        _map.setHeight(x + (long long)y * _map.width, height);
}

void BaseRenderer::updateTileMode(unsigned x, unsigned y, unsigned mode) {
    if (!_map.contains(x, y))
        return;
    const long long index = x + (long long)y * _map.width;
    const std::uint32_t flags = _map.flagsAt(index);
    // Just the lowest bit of the mode counts, and the cell's other flags are kept.
    _map.setFlags(index, mode & 1 ? flags | IsoMap::MAP_FLAGS_STEPPEDTILE : flags & ~IsoMap::MAP_FLAGS_STEPPEDTILE);
}

unsigned BaseRenderer::getOccludingTilesInRegion(const IntRect&, std::vector<IsoTile*>&, bool, int) {
    throw std::logic_error("no override");
}

void BaseRenderer::projectToTile(IsoTile&, RasterImage&) {
    throw std::logic_error("no override");
}

RasterPaths BaseRenderer::previewTile(int x, int y, IsoTileStyle* style, int px, int py, bool blending) {
    IsoTileStyle& drawn = style ? *style : *IsoTileStyle::INVALID_TILE();
    // Made outside the cache, so the preview's style and forced mode do not reach the tile that
    // the map view draws.
    auto tile = createTile(x, y);
    tile->styleIndex = int(drawn.index);
    tile->forceTileMode = drawn.tileMode == IsoTileStyle::TILE_MODE_SLOPED ? IsoTile::FORCE_TILE_MODE_SLOPED
                                                                           : IsoTile::FORCE_TILE_MODE_STEPPED;
    const Picture art = drawn.getFlatBitmap(IsoTileStyle::USAGE_ID_NORMAL);
    tile->leftBitmap = art;
    tile->rightBitmap = art;
    _canvas.setActive(art);
    if (blending)
        _map.createBlendMap(*tile, drawn, _canvas);
    _applyLighting(*tile, 1);
    // createTile ran this before the style and the forced mode were set; the second run lets the
    // shape take them into account before its rectangle is used.
    _setRenderRect(*tile);
    RasterPaths shape;
    transform(*tile, shape, tile->projectionRect.x1 - px, tile->projectionRect.y1 - py);
    _canvas.claim();
    return shape;
}

RasterPaths BaseRenderer::previewEmptyTile(int x, int y, int px, int py) {
    IsoTileStyle& drawn = *IsoTileStyle::INVALID_TILE();
    auto tile = createTile(x, y);
    tile->styleIndex = int(drawn.index);
    tile->forceTileMode = IsoTile::FORCE_TILE_MODE_SLOPED;
    const Picture art = drawn.getFlatBitmap(IsoTileStyle::USAGE_ID_NORMAL);
    tile->leftBitmap = art;
    tile->rightBitmap = art;
    // The top face is a plain fill, while the side faces keep the art of the invalid style.
    _canvas.setActive(std::make_shared<RasterImage>(32, 32, PREVIEW_EMPTY_FILL));
    _setRenderRect(*tile);
    RasterPaths shape;
    transform(*tile, shape, tile->projectionRect.x1 - px, tile->projectionRect.y1 - py);
    _canvas.claim();
    return shape;
}

// Raised ground below the region can reach up into it, so the search goes further down by the
// tallest terrain. zoomZUnit is below 0 for rising ground, so the subtraction adds rows: a region
// 640 by 320 with tiles of 64 by 32 and -0.5 pixels per unit gives w 10 and h (320 + 128) / 32 =
// 14. Passing the region as crop removes the surplus.
unsigned BaseRenderer::heightRegionQuery(const IntRect& region, std::vector<IsoTile*>& result, int startSortIndex) {
    Point corner;
    _projection.screenToWorld(0, 0, corner, region);
    const int w = int(std::ceil(double(region.x2 - region.x1) / _projection.tileWidth));
    const int h = int(std::ceil((region.y2 - region.y1 - MAX_HEIGHT_UNITS * _projection.zoomZUnit) /
                                _projection.tileHeight));
    return _getIndexesInDiamond(result, corner.x, corner.y, w, h, &region, startSortIndex);
}

// Needs tile.top, which _setRenderRect computes. At zoom 1, tile (3, 1) spans x from 32 to 96,
// centred on its projected corner at 64.
void BaseRenderer::steppedFootprint(IsoTile& tile) const {
    const int x = int(tile.worldX);
    const int y = int(tile.worldY);
    tile.sortIndex = x + y - 2;
    tile.projectionRect.x1 = (x - y - 1) * _projection.zoom32;
    tile.projectionRect.x2 = tile.projectionRect.x1 + _projection.zoom64;
    tile.projectionRect.y1 = tile.top;
    tile.projectionRect.y2 = tile.top + _projection.zoom32;
    // The far corners of a border tile stand on the ground, so its side faces reach down to it.
    const int ground = toInt(tile.top + _projection.zoom16 - tile.worldZ * _projection.zoomZUnit);
    // Top 100 with height 10 and -0.5 pixels per unit puts the ground at 100 + 16 + 5 = 121.
    if (x == widthOfMap() - 1)
        tile.right = ground;
    if (y == heightOfMap() - 1)
        tile.left = ground;
}

void BaseRenderer::drawSteppedTopFace(RasterPaths& surface, int x, int y) {
    const int zoom16 = _projection.zoom16;
    const int zoom32 = _projection.zoom32;
    // Turns the flat square by 45 degrees, halves its height and hangs it from the diamond's top
    // corner. Art of side 46 reaches 32.5 across and 16.3 down, just past the 32 and 16 needed, so
    // the edges leave no gap.
    surface.beginBitmapFill(_canvas.active,
                            Matrix{HALF_ROOT2, QUARTER_ROOT2, -HALF_ROOT2, QUARTER_ROOT2, double(zoom32 + x), double(y)},
                            false, false);
    surface.moveTo(x, y + zoom16);
    surface.lineTo(x + zoom32, y);
    surface.lineTo(x + _projection.tileWidth, y + zoom16);
    surface.lineTo(x + zoom32, y + _projection.tileHeight);
    surface.endFill();
}

// Takes the scale and rotation from the caller and replaces the translation. Half of tileHeight,
// rather than zoom16, lets it fit both the 2:1 diamond and the square one of the rotated top view.
void BaseRenderer::fillFlatDiamond(RasterPaths& surface, const Matrix& flat, int x, int y) {
    Matrix matrix = flat;
    matrix.tx = _projection.zoom32 + x;
    matrix.ty = y;
    surface.beginBitmapFill(_canvas.active, matrix, false, true);
    surface.moveTo(x, y + _projection.tileHeight / 2);
    surface.lineTo(x + _projection.zoom32, y);
    surface.lineTo(x + _projection.tileWidth, y + _projection.tileHeight / 2);
    surface.lineTo(x + _projection.zoom32, y + _projection.tileHeight);
    surface.endFill();
}

// The caller must have begun a fill, which this ends. The quad hangs f pixels down from the edge
// between the left and bottom corners; fillRightQuad mirrors it.
void BaseRenderer::fillLeftQuad(RasterPaths& surface, int x, int y, int f) const {
    const int zoom16 = _projection.zoom16;
    const int zoom32 = _projection.zoom32;
    surface.moveTo(x, y + zoom16);
    surface.lineTo(x + zoom32, y + _projection.tileHeight);
    surface.lineTo(x + zoom32, y + f + _projection.tileHeight);
    surface.lineTo(x, y + f + zoom16);
    surface.endFill();
}

void BaseRenderer::fillRightQuad(RasterPaths& surface, int x, int y, int f) const {
    const int zoom16 = _projection.zoom16;
    const int zoom32 = _projection.zoom32;
    surface.moveTo(x + _projection.zoom64, y + zoom16);
    surface.lineTo(x + zoom32, y + _projection.tileHeight);
    surface.lineTo(x + zoom32, y + f + _projection.tileHeight);
    surface.lineTo(x + _projection.zoom64, y + f + zoom16);
    surface.endFill();
}

// Returns the left and right face colours, without alpha, from the style's average colour; without
// a style both are 0. Channels 200, 100, 50 give 250, 125, 62 on the left and 150, 75, 37 on the
// right.
std::pair<std::uint32_t, std::uint32_t> BaseRenderer::sideShades(const IsoTile& tile) const {
    IsoTileStyle* style = _map.styleOfId(std::uint32_t(tile.styleIndex));
    const std::uint32_t color = style ? style->averageColor() : 0;
    const double channels[] = {double(color >> 16 & 0xFF), double(color >> 8 & 0xFF), double(color & 0xFF)};

    double lit[3];
    for (int i = 0; i < 3; ++i)
        lit[i] = std::trunc(channels[i] * 1.25);
    const double largest = std::max({lit[0], lit[1], lit[2]});
    // All channels shrink together, so the hue survives: 240, 120, 60 become 300, 150, 75 and then
    // 255, 127, 63.
    if (largest > 255) {
        for (double& value : lit)
            value = std::trunc(value / largest * 255);
    }
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    for (int i = 0; i < 3; ++i) {
        left = left << 8 | std::uint32_t(lit[i]);
        right = right << 8 | (std::uint32_t(std::trunc(channels[i] * 0.75)) & 0xFF);
    }
    return {left, right};
}

// Finds the cell from which to search for the tile under a pixel. Adding the same amount to x and
// y stays in one screen column and moves towards the viewer, so the start is the nearest cell
// whose raised ground could still cover the pixel.
BaseRenderer::SearchStart BaseRenderer::searchStart(int x, int y) const {
    Point ground;
    _projection.projectionToXYWorldPlane(x, y, ground);
    double rx = widthOfMap() - ground.x;
    double ry = heightOfMap() - ground.y;
    // A point beyond the far edge slides back along the diagonal. On a map of 100 by 100, (103,
    // 98) becomes (100, 95), and the room left in y grows from 2 to 5.
    if (rx < 0) {
        ground.x += rx;
        ground.y += rx;
        ry -= rx;
        rx = 0;
    }
    if (ry < 0) {
        ground.x += ry;
        ground.y += ry;
        rx -= ry;
        ry = 0;
    }
    // One diagonal step is one tileHeight on screen. With -0.5 pixels per unit and a height of 32,
    // the tallest terrain covers 4 steps, and the margin of 2 makes 6.
    const double cap = 2 - MAX_HEIGHT_UNITS * _projection.zoomZUnit / _projection.tileHeight;
    double push = std::trunc(std::min(rx, ry));
    if (push > cap)
        push = std::trunc(cap);
    ground.x += push;
    ground.y += push;
    // Tells which border the diagonal crosses first on the way back: from (5.7, 5.2) it enters row
    // 4 while still in column 5.
    const bool rowFirst = ground.x - std::trunc(ground.x) > ground.y - std::trunc(ground.y);
    return {int(std::trunc(ground.x)), int(std::trunc(ground.y)), rowFirst, cap};
}

// Tests the top face of a cached tile; a tile not in the cache is a miss, and a miss leaves out
// untouched.
bool BaseRenderer::steppedHitTest(long long index, int x, int y, Point& out) const {
    const IsoTile* tile = cachedTile(index);
    if (!tile || !(tile->projectionRect.y1 < y && y < tile->projectionRect.y2))
        return false;
    const double px = x - tile->projectionRect.x1 - _projection.zoom32;
    const double py = y - tile->projectionRect.y1;
    double u = (HALF_ROOT2 * px + std::numbers::sqrt2 * py) / _projection.tileWidth;
    double v = (-HALF_ROOT2 * px + std::numbers::sqrt2 * py) / _projection.tileWidth;
    if (!(u > 0 && v >= 0))
        return false;
    // The excess is taken off both coordinates, which keeps the screen column: (1.05, 0.4) becomes
    // (1, 0.35).
    if (u > 1) {
        v -= u - 1;
        u = 1;
    }
    if (v > 1) {
        u -= v - 1;
        v = 1;
    }
    out = {tile->worldX + u, tile->worldY + v};
    return true;
}

} // namespace mirel::legacy
