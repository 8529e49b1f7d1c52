/*
 * Composes the software view: tiles, then objects, then lights, into a bitmap that the canvas
 * shows. `update` draws either the whole view or just the dirty regions and the strips laid bare
 * by a pan. Changes of map, size, zoom, mode or lighting go through `redraw`, which asks for a
 * full drawing at once or after a quiet period. While zooming, drawing stops and the canvas
 * stretches the old picture until that period ends. Regions and objects are in projection space;
 * subtracting the corner of `view` gives a place in the bitmap.
 */
#include "legacy/IsoView.h"

#include "engine/Command.h"
#include "engine/console/Diagnostics.h"
#include "foundation/Log.h"
#include "legacy/IsoObj.h"
#include "legacy/iso/renderers/BaseRenderer.h"
#include "legacy/iso/terrain/IsoMap.h"
#include "legacy/iso/terrain/IsoTileStyle.h"
#include "platform/display/BitmapData.h"
#include "platform/display/RasterImage.h"
#include "platform/display/TextField.h"

#include <cmath>
#include <limits>

namespace mirel::legacy {
namespace {

using display::RasterImage;
using engine::ViewModeEnum;

constexpr std::uint32_t REDRAW_FRAME_COLOR = 0xFF3333FF;
constexpr std::uint32_t HALF_ALPHA_MASK = 0x80808080;
constexpr std::uint32_t SLICE_LABEL_COLOR = 0xC0C0C0;
constexpr std::uint32_t SORT_POINT_LABEL_COLOR = 0xFFFFFF;
constexpr std::uint32_t SLICE_OUTLINE_COLOR = 0xFF0000FF;
constexpr double SLICE_LABEL_SIZE = 10;

// Does nothing while there is no engine command.
void pauseEngineRender(bool paused) {
    if (auto* command = engine::Command::existing())
        command->setPauseRender(paused);
}

} // namespace

IsoView::IsoView(std::shared_ptr<display::RasterView> canvas)
    : _canvas(std::move(canvas)), _drawBitmap(std::make_shared<RasterImage>(INITIAL_WIDTH, INITIAL_HEIGHT)),
      _lastViewMode(&VIEW_MODE()) {
    // Without a canvas the view still draws, into its own bitmap.
    if (_canvas)
        _canvas->setImage(_drawBitmap);
    _objectBuffer.setContext(view, projection);
    _lightBuffer.setContext(view, projection);
    _tileBuffer.setContext(&projection, nullptr);
    engine::Diagnostics::registerAction("showSlices", engine::Diagnostics::Argument::None,
                                        {this, [this] { toggleSlices(); }}, "Displays object slices");
}

IsoView::~IsoView() {
    // `destroy` drops the bitmap, so a bitmap that is still there means it has not run yet.
    if (_drawBitmap)
        destroy();
}

void IsoView::setMap(std::shared_ptr<IsoMap> map) {
    _map = std::move(map);
    // The drawing waits for the quiet period, while the renderer below is built for the new map at
    // once.
    redraw(true, true);
    _tileBuffer.setContext(&projection, _map.get());
    _tileBuffer.constructRenderer();
}

void IsoView::resetMap() {
    _map = nullptr;
    _tileBuffer.setContext(&projection, nullptr);
    _tileBuffer.reset();
}

void IsoView::destroy() {
    if (_canvas)
        _canvas->setImage(nullptr);
    _canvas = nullptr;
    _drawBitmap = nullptr;
    // A timer left running would call `_endQuiesce` on a view that has been taken down.
    Clock::cancel(std::exchange(_quiesceTimer, 0));
    _quiesceRunning = false;
    // With the timer gone, nothing else would let the engine render again after an unfinished
    // zoom.
    if (std::exchange(_zoomTransition, false))
        pauseEngineRender(false);
    // The mode is shared beyond this view, so it is put back for whoever reads it next.
    Mode::instance().current = &ViewModeEnum::TOP;
    allowDraw = false;
    if (_map)
        _map->destroy();
    _map = nullptr;
    _tileBuffer.setContext(&projection, nullptr);
    _tileBuffer.destroy();
    _objectBuffer.destroy();
    _lightBuffer.destroy();
}

void IsoView::redraw(bool quiesce, bool resetTiles) {
    // Drawing is also off during a zoom, but then requests must get through, as the end of the
    // quiet period is what turns it on again.
    if (!allowDraw && !_zoomTransition)
        return;
    // The wish to rebuild is kept until it is met, so a later call without `resetTiles` does not
    // cancel it.
    if (resetTiles)
        _rebuildPending = true;
    if (quiesce) {
        _quiesceRunning = true;
        // Each such call starts the wait again, so a run of quick changes costs one full drawing.
        _quiesceTimer = Clock::reschedule(_quiesceTimer, {this, &IsoView::_endQuiesce}, REDRAW_QUIESCE);
    } else if (!_quiesceRunning) {
        _endQuiesce();
    }
}

void IsoView::_endQuiesce() {
    _quiesceRunning = false;
    _quiesceTimer = 0;
    if (_zoomTransition)
        endZoomTransition();
    // This just sets a flag; the drawing happens in the next `update`.
    _fullRedraw = true;
    if (_rebuildPending) {
        _tileBuffer.constructRenderer();
        _rebuildPending = false;
    }
}

void IsoView::endZoomTransition() {
    allowDraw = true;
    pauseEngineRender(false);
    _zoomTransition = false;
}

void IsoView::update() {
    if (!_map || !allowDraw || !_drawBitmap)
        return;
    // The stretch of a zoom is undone in the same call that draws the picture at its new size, so
    // the old picture is not seen jumping back.
    if (_canvasScaled && _canvas) {
        _canvas->setScale(1);
        _canvas->setPosition(0, 0);
        _canvasScaled = false;
    }
    _tileBuffer.setViewTarget(view);
    _composedPixels = 0;
    if (_fullRedraw) {
        _render(view);
        _fullRedraw = false;
        // A full drawing covers the strips as well.
        _panStripAcross.reset();
        _panStripDown.reset();
    } else {
        for (const IntRect& region : _combineDirtyRects())
            _render(region);
    }
    // The buffers are told after the last region, because each region still reads from them.
    _tileBuffer.drawComplete();
    _objectBuffer.drawComplete();
    _lightBuffer.drawComplete();
    if (_canvas)
        _canvas->refresh();
}

std::vector<IntRect> IsoView::_combineDirtyRects() {
    std::vector<IntRect> regions = _objectBuffer.getDirtyRegions();
    std::ranges::copy(_tileBuffer.getDirtyRegions(), std::back_inserter(regions));
    std::ranges::copy(_lightBuffer.getDirtyRegions(), std::back_inserter(regions));
    // The strips of a pan are added after this merging, and are used once.
    IntRect::combineRects(regions, view);
    for (auto* strip : {&_panStripAcross, &_panStripDown}) {
        if (*strip)
            regions.push_back(**strip);
        strip->reset();
    }
    return regions;
}

void IsoView::_render(IntRect region) {
    region.intersect(view);
    if (!region.isValid())
        return;
    // The frame reaches one pixel beyond the region on each side. The finished region is copied
    // over its middle, which leaves a thin border.
    if (_showDirtyRects)
        _drawBitmap->fillRect({region.x1 - 1 - view.x1, region.y1 - 1 - view.y1, region.getWidth() + 2,
                               region.getHeight() + 2},
                              REDRAW_FRAME_COLOR);
    // The region is put together apart from the shown bitmap and copied there when complete.
    RasterImage composed(region.getWidth(), region.getHeight());
    _composedPixels += std::size_t(region.getWidth()) * std::size_t(region.getHeight());
    const std::vector<IsoObj*> objects = _objectBuffer.getObjectsInRegion(region);
    _tileBuffer.fillRegion(composed, region);
    if (!objects.empty()) {
        if (projection.hasZ && allowTileOcc)
            _renderWithOcclusion(composed, objects, region);
        else
            _renderOverTiles(composed, objects, region);
    }
    // The filter colours tiles and objects. Lights are drawn after it and keep their own colours.
    if (_colorFilter)
        composed.applyColorMatrix(composed, composed.rect(), 0, 0, *_colorFilter);
    for (const IsoObj* light : _lightBuffer.getObjectsInRegion(region))
        _drawToBuffer(*light, composed, region);
    _drawBitmap->copyPixels(composed, composed.rect(), region.x1 - view.x1, region.y1 - view.y1);
}

// Walks the objects in their drawing order and, between them, draws again the tiles that stand in
// front of those already drawn. With objects at 2, 6 and 7 and tiles at 3, 5 and 8, the order is
// 2, then tiles 3 and 5, then 6, 7 and tile 8. Both lists must be in ascending order of
// `sortIndex`.
void IsoView::_renderWithOcclusion(RasterImage& target, const std::vector<IsoObj*>& objects, const IntRect& region) {
    const IsoObj& first = *objects.front();
    _tileBuffer.getOcclusions(region, _occluders, first.sortIndex - first.nudgeSortIndex);
    if (_occluders.empty())
        return _renderOverTiles(target, objects, region);
    _drawToBuffer(first, target, region);
    // Grows to the rectangle around the objects drawn so far, which is where a tile can hide
    // something.
    IntRect covered = first.projectionRect;
    std::size_t next = 0;
    for (std::size_t k = 1; k < objects.size(); ++k) {
        const IsoObj& object = *objects[k];
        if (next < _occluders.size() && _occluders[next]->sortIndex < object.sortIndex)
            next = _drawOccludingTiles(next, _occluders, covered, region, target, object.sortIndex);
        _drawToBuffer(object, target, region);
        covered.includeRect(object.projectionRect);
    }
    // The tiles left over are in front of the last object, so no limit applies.
    if (next < _occluders.size())
        _drawOccludingTiles(next, _occluders, covered, region, target, std::numeric_limits<double>::infinity());
}

void IsoView::_renderOverTiles(RasterImage& target, const std::vector<IsoObj*>& objects, const IntRect& region) const {
    for (const IsoObj* object : objects)
        _drawToBuffer(*object, target, region);
}

// Answers the index of the first tile not yet dealt with, from which the next call goes on.
std::size_t IsoView::_drawOccludingTiles(std::size_t next, const std::vector<IsoTile*>& tiles, const IntRect& covered,
                                         const IntRect& region, RasterImage& target, double sortLimit) {
    BaseRenderer* renderer = _tileBuffer.renderer();
    bool drawn = false;
    for (; next < tiles.size() && tiles[next]->sortIndex <= sortLimit; ++next) {
        IsoTile& tile = *tiles[next];
        // A tile away from the drawn objects is passed over, as `fillRegion` has already drawn it
        // and it hides nothing.
        if (renderer && tile.projectionRect.doesInterSect(covered)) {
            renderer->drawTexture(tile, _occlusionSurface, tile.projectionRect.x1 - region.x1,
                                  tile.projectionRect.y1 - region.y1);
            drawn = true;
        }
    }
    if (drawn) {
        // The tiles are collected on a surface of their own and copied within `covered`, then the
        // surface is emptied for the next batch.
        _occlusionSurface.renderInto(
            target, {covered.x1 - region.x1, covered.y1 - region.y1, covered.getWidth(), covered.getHeight()});
        _occlusionSurface.clear();
        renderer->recycleTextureBitmaps();
    }
    return next;
}

void IsoView::_drawToBuffer(const IsoObj& object, RasterImage& target, const IntRect& region) const {
    // An object whose bitmap is not built yet is left out.
    if (!object.data || object.data->width() <= 0)
        return;
    const Point to(object.projectionRect.x1 - region.x1, object.projectionRect.y1 - region.y1);
    const gpu::Pixels& pixels = object.data->premultiplied();
    // A slice shares its owner's bitmap, so its part begins at its own column.
    const gpu::PixelRect source{object.bitmapOffetX, 0, object.projectionRect.getWidth(),
                                object.projectionRect.getHeight()};
    if (object.hasBlendMode && _blendModesAllowed) {
        // The whole bitmap is placed so that the slice's column lands at `to`, and the rectangle
        // cuts off the rest. With a column of 36 and a target of 50, the bitmap starts at 14 and
        // shows from 50 on. The alpha mask is not used in this branch.
        target.draw(pixels, Matrix::translation(to.x - object.bitmapOffetX, to.y),
                    display::rasterBlendNamed(object.blendMode),
                    gpu::PixelRect{int(to.x), int(to.y), source.width, source.height}, true);
    } else if (_objectAlpha && _alphaMask) {
        target.mergePixels(pixels, source, int(to.x), int(to.y), _alphaMask.get(), 0, 0);
    } else {
        target.mergePixels(pixels, source, int(to.x), int(to.y));
    }
    if (_showSlices && object.owner && object.owner->showSlices())
        drawSliceMarks(object, target, to);
}

void IsoView::drawSliceMarks(const IsoObj& object, RasterImage& target, Point to) const {
    const int width = object.projectionRect.getWidth();
    const int height = object.projectionRect.getHeight();
    // The edges lie one pixel inside the slice, so the outlines of neighbours stay apart.
    for (const gpu::PixelRect& edge :
         {gpu::PixelRect{int(to.x) + 1, int(to.y) + 1, width - 2, 1}, gpu::PixelRect{int(to.x) + 1, int(to.y) + height - 2, width - 2, 1},
          gpu::PixelRect{int(to.x) + 1, int(to.y) + 1, 1, height - 2}, gpu::PixelRect{int(to.x) + width - 2, int(to.y) + 1, 1, height - 2}})
        target.fillRect(edge, SLICE_OUTLINE_COLOR);

    display::TextField label;
    // The slices beside the sort point have the owner's own index, and so get the brighter label.
    label.setDefaultTextFormat({.size = SLICE_LABEL_SIZE,
                                .color = object.sortIndex == object.owner->sortIndex ? SORT_POINT_LABEL_COLOR
                                                                                     : SLICE_LABEL_COLOR});
    label.setAutoSize(display::AutoSize::LEFT);
    label.setText(fmt::format("{:.1f}", object.sortIndex));
    // Rounded up so that the text is not cut, and at least 1 so that the bitmap has a size.
    const int labelWidth = std::max(1, int(std::ceil(label.width())));
    const int labelHeight = std::max(1, int(std::ceil(label.height())));
    display::BitmapData text(labelWidth, labelHeight, true, 0);
    text.draw(label);
    target.mergePixels(text.premultiplied(), {0, 0, labelWidth, labelHeight}, int(to.x), int(to.y));
}

void IsoView::setSize(int width, int height) {
    if (width == 0 || height == 0)
        return;
    // Odd sizes grow by one, so that half the view is a whole number of pixels: 801 becomes 802.
    // The comparison comes afterwards, so asking for 801 again changes nothing.
    width += width % 2;
    height += height % 2;
    if (width == view.getWidth() && height == view.getHeight())
        return;
    view.setWidth(width);
    view.setHeight(height);
    _tileBuffer.unit = std::uint32_t(std::max(projection.tileWidth, 1));
    _tileBuffer.dirtySize();
    _drawBitmap = std::make_shared<RasterImage>(width, height);
    if (_canvas)
        _canvas->setImage(_drawBitmap);
    // The mask has to match the size of the view.
    if (_objectAlpha)
        makeAlphaMask();
    redraw(false, false);
}

void IsoView::setZoom(double value) {
    if (value == projection.zoom)
        return;
    // The first step of a zoom starts the transition. Later steps keep `_zoomBefore`, because the
    // bitmap still holds the picture of that zoom.
    if (!_zoomTransition && allowDraw) {
        _zoomTransition = true;
        allowDraw = false;
        pauseEngineRender(true);
        _zoomBefore = projection.zoom;
    }
    projection.setZoom(value);
    if (_map)
        _map->zoomChanged(_drawGrid, _drawBlocking);
    _tileBuffer.constructRenderer();
    if (_zoomTransition && _canvas) {
        // Stretches the old picture about its centre. From zoom 1 to 2 with a view 800 wide, the
        // scale is 2 and the left edge goes to 400 - 800 = -400.
        const double scale = projection.zoom / _zoomBefore;
        const double width = view.getWidth();
        const double height = view.getHeight();
        _canvas->setScale(scale);
        _canvas->setPosition(width / 2 - width * scale / 2, height / 2 - height * scale / 2);
        _canvasScaled = true;
    }
    // Each step starts the quiet period again, so the transition ends once the zoom has rested.
    redraw(true, true);
}

void IsoView::setScale(double scale) {
    // Cut to a whole number and negated: a scale of 0.3 gives 19.2 and so -19.
    projection.setZUnit(-std::trunc(scale * 64));
    _tileBuffer.constructRenderer();
    redraw(false, true);
}

void IsoView::viewChanged(const ViewModeEnum& mode) {
    if (VIEW_MODE() == mode)
        return;
    Mode::instance().current = &mode;
    // The drawing itself waits for `update`, and by then the projection has the new mode.
    redraw(false, false);
    projection.setupTransform(&mode);
    if (_map)
        _map->zoomChanged(_drawGrid, _drawBlocking);
    // The current mode is shared, so the view remembers for itself which one its renderer was
    // built for.
    if (mode != *_lastViewMode) {
        _lastViewMode = &mode;
        _tileBuffer.constructRenderer();
    }
}

void IsoView::centerOnXYZ(double x, double y, double z, Point offset) {
    Point target;
    projection.worldToScreen(x, y, z, target);
    target = target + offset;
    // The picture can be scrolled by whole pixels, so the step is cut to one. The fraction is not
    // lost, as the next call measures from the view's real centre: if that is 400, a target of
    // 410.7 moves it to 410, and a target of 411.2 then moves it by 1.
    const int stepX = int(std::trunc(target.x - (view.x1 + view.x2) / 2.0));
    const int stepY = int(std::trunc(target.y - (view.y1 + view.y2) / 2.0));
    if (stepX == 0 && stepY == 0 && !_fullRedraw)
        return;
    view.pan(Point(stepX, stepY));
    // The whole view will be drawn anyway, so moving `view` is enough.
    if (_zoomTransition || _fullRedraw)
        return;
    // A second pan before the strips of the first are drawn would need four strips: redraw instead.
    const bool stripsPending = _panStripAcross || _panStripDown;
    if (std::abs(stepX) > view.getWidth() || std::abs(stepY) > view.getHeight() || stripsPending) {
        _panStripAcross.reset();
        _panStripDown.reset();
        redraw(false, false);
        return;
    }
    // The picture moves against the view: when the view goes right, what was drawn goes left.
    if (_drawBitmap)
        _drawBitmap->scroll(-stepX, -stepY);
    // Marks what the scroll laid bare, as two strips that do not overlap. A view of 800 by 600 at
    // the origin that pans by (10, 5) now spans (10, 5) to (810, 605). The strip across is (10,
    // 600) to (810, 605), and the strip down is (800, 5) to (810, 600).
    const int across = std::abs(stepY);
    if (stepY != 0) {
        const int top = stepY > 0 ? view.y2 - across : view.y1;
        _panStripAcross = IntRect{view.x1, top, view.x2, top + across};
    }
    if (stepX != 0) {
        const int left = stepX > 0 ? view.x2 - stepX : view.x1;
        // When the view moves up, the strip across lies at the top, so this one starts below it.
        const int top = stepY < 0 ? view.y1 + across : view.y1;
        _panStripDown = IntRect{left, top, left + std::abs(stepX), top + view.getHeight() - across};
    }
}

void IsoView::setLighting(bool on) {
    if (!_map || _map->useReliefMap == on)
        return;
    _map->useReliefMap = on;
    redraw(false, true);
}

void IsoView::addVertexLight(bool active, double angle, double angleStrength, double elevationStrength,
                             double noiseStrength, double r, double g, double b, const std::string& mode) {
    if (_map) {
        VertexLighting& lighter = _map->lighter;
        lighter.setRGB(r, g, b);
        lighter.setMode(mode);
        lighter.angle = angle;
        lighter.angleStrength = angleStrength;
        lighter.heightStrength = elevationStrength;
        lighter.noiseStrength = noiseStrength;
        _map->useVertexLight = active;
        // The light map is worked out after the lighter has its new values.
        if (active)
            _map->updateLightMap();
    } else {
        // The values are not kept for a map that is set later.
        Log::warn("addVertexLight called without a valid map");
    }
    redraw(false, true);
}

void IsoView::setDrawGrid(bool on) {
    // The other option is passed on as it stands. The event follows when both are stored, so a
    // listener reads the new state.
    setGridOptions(on, _drawBlocking);
    dispatchEvent(GRID_SETTINGS_CHANGED_EVENT);
}

void IsoView::setDrawBlocking(bool on) {
    setGridOptions(_drawGrid, on);
    dispatchEvent(GRID_SETTINGS_CHANGED_EVENT);
}

// Sets both options in one pass and, unlike the two setters above, sends no event.
void IsoView::setGridOptions(bool grid, bool blocking) {
    _drawGrid = grid;
    _drawBlocking = blocking;
    if (_map)
        _map->zoomChanged(grid, blocking);
    redraw(false, true);
}

void IsoView::redrawTileStyles() {
    if (_map)
        _map->redrawTileStyles(_drawGrid, _drawBlocking);
}

// An empty `filter` takes the colouring away.
void IsoView::addColorMatrixFilter(const std::optional<display::ColorMatrix>& filter) {
    _colorFilter = filter;
    redraw(false, false);
}

void IsoView::makeAlphaMask() {
    // The mask's alpha is 0x80, or 128 of 255, which is about half.
    _alphaMask = std::make_shared<RasterImage>(view.getWidth(), view.getHeight(), HALF_ALPHA_MASK);
}

void IsoView::setObjectAlpha(int alpha) {
    // The number acts as a switch: 255 draws objects in full, and other values use the same half
    // mask.
    _objectAlpha = alpha != 255;
    if (_objectAlpha)
        makeAlphaMask();
    else
        _alphaMask = nullptr;
    redraw(false, false);
}

void IsoView::getScreenSize(Point& min, Point& max) const {
    min = {double(view.x1), double(view.y1)};
    max = {double(view.x2), double(view.y2)};
}

bool IsoView::screenToTerrain(int x, int y, Point& out) {
    // The caller's point counts from the corner of the view, so that corner is added to reach
    // projection space.
    return _tileBuffer.screenToTerrain(x + view.x1, y + view.y1, out);
}

IsoTileStyle& IsoView::getTileStyleAt(std::uint32_t x, std::uint32_t y) const {
    // Without a map the answer is the shared invalid tile, so the reference can still be used.
    return _map ? _map->getStyleAt(x, y) : *IsoTileStyle::INVALID_TILE();
}

std::vector<std::shared_ptr<IsoTileStyle>>* IsoView::getTileStyles() const {
    // Points into the map, so the answer must not be kept after the map is changed or reset.
    return _map ? &_map->getTileStyles() : nullptr;
}

const std::shared_ptr<std::vector<std::uint32_t>>* IsoView::getTileIdMap() const {
    return _map ? &_map->getTileIdMap() : nullptr;
}

std::uint32_t IsoView::mapWidth() const {
    // A size of zero could pass for a real one, so a missing map throws instead.
    if (!_map)
        throw std::logic_error("the software view has no map");
    return _map->width;
}

std::uint32_t IsoView::mapHeight() const {
    if (!_map)
        throw std::logic_error("the software view has no map");
    return _map->height;
}

} // namespace mirel::legacy
