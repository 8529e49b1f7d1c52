/*
 * Keeps the terrain painted in a picture a little larger than the view, so that a small scroll
 * repaints only the newly exposed strips. Tile edits merely queue up; setViewTarget applies them
 * through the renderer, which reports the areas they touch, then moves the picture if the view has
 * left it and paints the dirty rectangles. The renderer depends on the view mode and needs
 * setContext before constructRenderer or reset; without one, nothing is painted and edits wait.
 * Dirty rectangles are in projection coordinates, and subtracting _bufferRect's corner turns them
 * into pixels of the picture.
 */
#include "legacy/iso/viewBuffer/TileBuffer.h"

#include "base/Numbers.h"
#include "engine/display/ViewModeEnum.h"
#include "foundation/Log.h"
#include "game/module/physics/PlacePhysicsManager.h"
#include "legacy/IsoView.h"
#include "legacy/iso/projection/IsoProjection.h"
#include "legacy/iso/renderers/IsoRenderer.h"
#include "legacy/iso/renderers/FlatRenderer.h"
#include "legacy/iso/renderers/IsoSlopedRenderer.h"
#include "legacy/iso/renderers/IsoSteppedRenderer.h"
#include "legacy/iso/terrain/IsoMap.h"
#include "legacy/iso/terrain/IsoTileStyle.h"

#include <cmath>

namespace mirel::legacy {
namespace {

using engine::ViewModeEnum;

/// Tiles drawn onto the surface before it is painted, which bounds the scratch pictures in use at once.
constexpr std::size_t TILES_PER_PAINT = 96;
// Keeps a clamped coordinate inside the last cell: on a map 50 wide, x = 50 becomes 49.9999, which
// still belongs to cell 49.
constexpr double EDGE_MARGIN = 0.0001;

int alignDown(int value, int step) {
    // Floor rather than integer division, which rounds towards zero: -10 with step 64 must give
    // -64, or the buffer would start to the right of the view.
    return int(std::floor(double(value) / step)) * step;
}

} // namespace

void BaseBuffer::_optimizeSize(const IntRect& view) {
    const int step = std::max<int>(int(unit), 1);
    IntRect area{alignDown(view.x1, step), alignDown(view.y1, step), 0, 0};
    // Two spare steps cover what both roundings cut off. At step 64, a view from 130 to 1130 gives
    // a start of 128 and a width of 960 + 128, so the buffer reaches 1216.
    area.setWidth(alignDown(view.getWidth(), step) + 2 * step);
    area.setHeight(alignDown(view.getHeight(), step) + 2 * step);

    if (_bitmap && area.doesInterSect(_bufferRect)) {
        IntRect kept = _bufferRect;
        kept.intersect(area);
        // The shift carries old pixels to their place in the new area: moving the area 64 to the
        // right gives dx = -64.
        const int dx = _bufferRect.x1 - area.x1;
        const int dy = _bufferRect.y1 - area.y1;
        if (area.isSimiliar(_bufferRect)) {
            _bitmap->scroll(dx, dy);
        } else {
            auto larger = std::make_shared<display::RasterImage>(area.getWidth(), area.getHeight());
            larger->copyPixels(*_bitmap, _bitmap->rect(), dx, dy);
            _bitmap = std::move(larger);
        }
        // Only the parts of the area around the kept pixels need painting.
        area.surroundingRects(kept, _dirtyRects);
    } else {
        // Replaces the list instead of adding to it, since the whole new area covers whatever was
        // queued inside it.
        _dirtyRects = {area};
        _bitmap = std::make_shared<display::RasterImage>(area.getWidth(), area.getHeight());
    }
    // Set last, because the shift and the kept part are worked out from the old rectangle.
    _bufferRect = area;
}

void BaseBuffer::setViewTarget(const IntRect& view) {
    // The buffer moves only when the view is no longer wholly inside it, so scrolling within the
    // margin paints nothing new.
    if (!_bufferRect.contains(view) || _sizeDirty || !_bitmap) {
        _sizeDirty = false;
        _optimizeSize(view);
    }
    IntRect::combineRects(_dirtyRects, _bufferRect);
    for (const IntRect& rectangle : _dirtyRects)
        _render(rectangle);
}

void BaseBuffer::fillRegion(display::RasterImage& target, const IntRect& region) const {
    // Without a picture the target is left as it was.
    if (_bitmap)
        target.copyPixels(*_bitmap,
                          {region.x1 - _bufferRect.x1, region.y1 - _bufferRect.y1, region.getWidth(), region.getHeight()},
                          0, 0);
}

TileBuffer::TileBuffer() : _decals(*this) {}

TileBuffer::~TileBuffer() = default;

void TileBuffer::setContext(const IsoProjection* projection, IsoMap* map) {
    _projection = projection;
    _map = map;
}

void TileBuffer::constructRenderer() {
    if (!_map || !_projection)
        return;
    const ViewModeEnum& mode = IsoView::VIEW_MODE();
    if (mode == ViewModeEnum::SLOPED)
        _renderer = std::make_unique<IsoSlopedRenderer>(*_map, *_projection, _decals);
    else if (mode == ViewModeEnum::STEPPED)
        _renderer = std::make_unique<IsoSteppedRenderer>(*_map, *_projection, _decals);
    else if (mode == ViewModeEnum::FLAT_ISO || mode == ViewModeEnum::TOP_ROTATED)
        _renderer = std::make_unique<IsoRenderer>(*_map, *_projection, _decals);
    else
        _renderer = std::make_unique<FlatRenderer>(*_map, *_projection, _decals);

    // The tile width becomes the step to which _optimizeSize aligns the buffer.
    unit = std::uint32_t(std::max(_projection->tileWidth, 1));
    // The light weights must match the side of the flat art, which is also tileArtSize.
    _map->lighter.setTileSize(_projection->tileArtSize);
    _decals.setDecalResolution(_projection->tileArtSize);
    // A new renderer makes everything painted so far stale, so the whole buffer is queued, with
    // one tile to spare on each side.
    IntRect grown = _bufferRect;
    grown.inflate(_projection->tileWidth, _projection->tileHeight);
    _dirtyRects.push_back(grown);
}

// Map, projection and queued edits stay, so constructRenderer can resume from them.
void TileBuffer::destroy() {
    _renderer.reset();
}

void TileBuffer::reset() {
    // The old renderer was built on _decals, so it goes before they are reset.
    _renderer.reset();
    _decals.reset();
    constructRenderer();
}

void TileBuffer::changeTileId(std::uint32_t x, std::uint32_t y, int style) {
    // Nothing is checked yet: off-map cells are dropped when the queue is applied, and of several
    // edits to one cell the last wins.
    _styleEdits.push_back({x, y, style});
    _stylesDirty = true;
}

void TileBuffer::changeTileZ(std::uint32_t x, std::uint32_t y, std::uint32_t height) {
    _heightEdits.push_back({x, y, height});
    _heightsDirty = true;
}

void TileBuffer::changeTileMode(std::uint32_t x, std::uint32_t y, int mode) {
    _modeEdits.push_back({x, y, mode});
    _modesDirty = true;
}

bool TileBuffer::onMap(const Edit& edit) const {
    if (_map->contains(edit.x, edit.y))
        return true;
    Log::warn(fmt::format("tile edit at {}, {} lies outside the {} by {} map", edit.x, edit.y, _map->width,
                          _map->height));
    return false;
}

void TileBuffer::setViewTarget(const IntRect& view) {
    if (_renderer)
        _renderer->recycleTextureBitmaps();
    // Holds the caller's rectangle, which redrawAll and the tile previews read later, so it must
    // stay alive.
    _view = &view;
    // Edits go in before the base call so that the rectangles they queue are painted in this same
    // pass. Without a map or renderer the queues and flags are kept for a later call.
    if (_map && _renderer) {
        if (_heightsDirty)
            _updateHeightMap();
        if (_stylesDirty)
            updateTileStyles();
        if (_modesDirty)
            _updateTileMode();
    }
    BaseBuffer::setViewTarget(view);
}

void TileBuffer::applyCornerEdits(std::vector<Edit>& queue, bool heights) {
    std::erase_if(queue, [&](const Edit& edit) { return !onMap(edit); });
    // All values are written before any shape is cleared or the light map updated, so those steps
    // work from the finished terrain.
    for (const Edit& edit : queue) {
        if (heights)
            _renderer->updateHeight(edit.x, edit.y, std::uint32_t(edit.value));
        else
            _renderer->updateTileMode(edit.x, edit.y, std::uint32_t(edit.value));
    }
    IntRect changed = IntRect::getNewEmptyRect();
    IntRect dirty = IntRect::getNewEmptyRect();
    for (const Edit& edit : queue) {
        const int x = int(edit.x);
        const int y = int(edit.y);
        changed.includeRect({x, y, x + 1, y + 1});
        // A corner is shared by four cells: an edit at (5, 7) clears (5, 6), (5, 7), (4, 7) and
        // (4, 6). On the map's edge this yields -1, which clearTileShape has to accept.
        for (const auto& [dx, dy] : {std::pair(0, -1), std::pair(0, 0), std::pair(-1, 0), std::pair(-1, -1)})
            _renderer->clearTileShape(x + dx, y + dy, dirty);
    }
    // The rectangle stays empty when every edit lay off the map, and the light map is then left
    // alone.
    if (changed.isValid())
        _map->updateLightMap(changed);
    _dirtyRects.push_back(dirty);
    queue.clear();
}

void TileBuffer::_updateHeightMap() {
    applyCornerEdits(_heightEdits, true);
    _heightsDirty = false;
    heightFieldHasChanged = true;
}

void TileBuffer::_updateTileMode() {
    applyCornerEdits(_modeEdits, false);
    _modesDirty = false;
}

void TileBuffer::updateTileStyles() {
    IntRect dirty = IntRect::getNewEmptyRect();
    bool changed = false;
    for (const Edit& edit : _styleEdits) {
        if (!onMap(edit))
            continue;
        // Widening y before the multiplication keeps the index from wrapping at 32 bits; (3, 2) on
        // a map 50 wide is 103.
        const int old = int(_map->idAt(edit.x + (long long)edit.y * _map->width));
        const int style = int(edit.value);
        if (old == style)
            continue;
        // Called before the map changes, with the new style first and the old one second, so a
        // listener still finds the old style in the cell.
        if (_tileChange)
            _tileChange(edit.x, edit.y, style, old);
        changeTexture(edit.x, edit.y, std::uint32_t(style), dirty);
        changed = true;
    }
    // The physics layers are marked once for the whole batch, and only if some cell really
    // changed.
    if (changed) {
        if (auto* physics = game::PlacePhysicsManager::existing())
            physics->dirtyMapLayers();
    }
    _styleEdits.clear();
    _dirtyRects.push_back(dirty);
    _stylesDirty = false;
}

void TileBuffer::changeTexture(std::uint32_t x, std::uint32_t y, std::uint32_t style, IntRect& dirty) {
    // Must be read before changeStyleAt, after which the cell answers with the new style.
    const int oldMode = _map->getStyleAt(x, y).tileMode;
    _map->changeStyleAt(x, y, style);
    const IsoTileStyle* found = _map->styleOfId(style);
    // An unknown id is judged by the invalid tile, which is built sloped and with blending on.
    const IsoTileStyle& now = found ? *found : *IsoTileStyle::INVALID_TILE();
    const auto eachNeighbour = [&](auto visit) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx != 0 || dy != 0)
                    visit(int(x) + dx, int(y) + dy);
            }
        }
    };
    // A switch between sloped and stepped can alter how the cell meets its neighbours, so all nine
    // shapes are cleared.
    if (now.tileMode != oldMode) {
        _renderer->clearTileShape(int(x), int(y), dirty);
        eachNeighbour([&](int cx, int cy) { _renderer->clearTileShape(cx, cy, dirty); });
    }
    _renderer->clearTileTexture(int(x), int(y), dirty);
    if (now.blend)
        eachNeighbour([&](int cx, int cy) { _renderer->clearTileTexture(cx, cy, dirty); });
}

void TileBuffer::_render(const IntRect& region) {
    if (!region.isValid() || !_renderer)
        return;
    _renderer->getTilesInRegion(region, _tiles);
    const gpu::PixelRect clip{region.x1 - _bufferRect.x1, region.y1 - _bufferRect.y1, region.getWidth(),
                              region.getHeight()};
    // Cleared first, so that no old pixels remain where the new tiles are transparent or absent.
    _bitmap->fillRect(clip, 0);
    const auto paint = [&] {
        // The order matters: the surface may still refer to the renderer's scratch pictures, so it
        // is painted and emptied before they are recycled.
        _surface.renderInto(*_bitmap, clip);
        _surface.clear();
        _renderer->recycleTextureBitmaps();
    };
    for (std::size_t i = 0; i < _tiles.size(); ++i) {
        IsoTile& tile = *_tiles[i];
        _renderer->drawTexture(tile, _surface, tile.projectionRect.x1 - _bufferRect.x1,
                               tile.projectionRect.y1 - _bufferRect.y1);
        // With 200 tiles this paints after 96 and 192, and the call below the loop paints the last
        // 8.
        if ((i + 1) % TILES_PER_PAINT == 0)
            paint();
    }
    paint();
}

void TileBuffer::dirtyTilesInRegion(const IntRect& cells) {
    if (!_renderer || !_map)
        return;
    IntRect area = cells;
    // Clipped to the map, so callers may pass cells that reach over its edge.
    area.intersect({0, 0, int(_map->width), int(_map->height)});
    IntRect dirty = IntRect::getNewEmptyRect();
    for (int y = area.y1; y < area.y2; ++y) {
        for (int x = area.x1; x < area.x2; ++x)
            _renderer->clearTileTexture(x, y, dirty);
    }
    _dirtyRects.push_back(dirty);
}

void TileBuffer::redrawAll() {
    // Queues the view alone, not the buffer's margin, and has no effect before the first
    // setViewTarget.
    if (_map && _view)
        _dirtyRects.push_back(*_view);
}

unsigned TileBuffer::getOcclusions(const IntRect& region, std::vector<IsoTile*>& out, double startSortIndex) {
    // The fraction of the index is dropped, so 12.9 starts at 12. Without a renderer the result is
    // 0 and `out` is untouched.
    return _renderer ? _renderer->getTilesInRegion(region, out, toInt(std::trunc(startSortIndex))) : 0;
}

double TileBuffer::getZatPoint(double x, double y) {
    if (!_map || _map->width == 0 || _map->height == 0)
        return 0;
    x = std::clamp(x, 0.0, _map->width - EDGE_MARGIN);
    y = std::clamp(y, 0.0, _map->height - EDGE_MARGIN);
    // On a whole corner the stored height is exact and needs no renderer; points between corners
    // are left to the renderer, or give 0 without one.
    if (x == std::trunc(x) && y == std::trunc(y))
        return _map->heightAt((long long)x + (long long)y * _map->width);
    return _renderer ? _renderer->getZAt(x, y) : 0;
}

bool TileBuffer::screenToTerrain(int x, int y, Point& out) {
    return _renderer && _renderer->projectionToTerrain(x, y, out);
}

display::RasterPaths TileBuffer::cloneTile(int x, int y, IsoTileStyle* style, bool blending) {
    // The preview is placed relative to the view's corner, so it stays empty until setViewTarget
    // has supplied a view.
    if (!_renderer || !_view)
        return {};
    return _renderer->previewTile(x, y, style, _view->x1, _view->y1, blending);
}

display::RasterPaths TileBuffer::emptyTile(int x, int y) {
    if (!_renderer || !_view)
        return {};
    return _renderer->previewEmptyTile(x, y, _view->x1, _view->y1);
}

} // namespace mirel::legacy
