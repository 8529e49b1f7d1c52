/*
 * Scales a decal's picture to flat-art pixels once and cuts single cells out of the result for the
 * tiles. The setters just mark the scaled picture as stale, and the next drawToTile rebuilds it,
 * so several changes between two draws cost one rebuild.
 */
#include "legacy/iso/decals/IsoDecal.h"

#include "legacy/iso/terrain/CanvasStack.h"
#include "platform/Random.h"
#include "platform/display/RasterImage.h"

#include <cmath>

namespace mirel::legacy {

using display::RasterImage;

IsoDecal::IsoDecal(Picture source, int depth, const Rectangle& cells, double opacity)
    : zDepth(depth + platform::Random::next() / 10), _opacity(opacity), _source(std::move(source)) {
    updateWorldRect(cells);
}

void IsoDecal::setZoom(int unit) {
    _unit = std::max(unit, 1);
    _dirty = true;
}

void IsoDecal::setBitmap(Picture source, double opacity) {
    _source = std::move(source);
    _opacity = opacity;
    _dirty = true;
}

void IsoDecal::updateWorldRect(const Rectangle& cells) {
    if (!_hasRect || cells.width != _worldRect.width || cells.height != _worldRect.height)
        _dirty = true;
    _hasRect = true;
    _worldRect = cells;
    // The far sides round up and are exclusive. A start of 3.999 with width 1 gives 4 to 5, one
    // cell; a start of 3.5 gives 3 to 5, two cells.
    worldIntRect = {int(std::trunc(cells.x + 0.002)), int(std::trunc(cells.y + 0.002)),
                    int(std::trunc(cells.x + cells.width + 0.998)), int(std::trunc(cells.y + cells.height + 0.998))};
}

// The far edges are excluded, so a point where two decals meet belongs to one of them.
bool IsoDecal::coversFloat(Point cell) const {
    return _worldRect.x <= cell.x && cell.x < _worldRect.x + _worldRect.width && _worldRect.y <= cell.y &&
           cell.y < _worldRect.y + _worldRect.height;
}

void IsoDecal::rebuild() {
    // 2.5 cells at 46 pixels make 115; 100 cells would make 4600 and are held to 2880. The lower
    // bound of 1 keeps the image from being empty.
    const auto side = [](double value) { return std::clamp(int(std::trunc(value)), 1, MAX_SIDE); };
    const int w = side(_worldRect.width * _unit);
    const int h = side(_worldRect.height * _unit);
    _scaled = std::make_shared<RasterImage>(w, h);
    // Without a usable source nothing is drawn, which also avoids dividing by a zero size.
    if (_source && _source->width > 0 && _source->height > 0)
        _scaled->draw(*_source, Matrix::scaling(double(w) / _source->width, double(h) / _source->height),
                      display::RasterBlend::NORMAL, {}, false, _opacity);
    _dirty = false;
}

void IsoDecal::drawToTile(const IsoTile& tile, CanvasStack& canvas, int stretchMode) {
    if (_dirty || !_scaled)
        rebuild();
    // A decal at a fractional cell lands on the nearest whole pixel.
    const gpu::PixelRect cell{int(std::lround((tile.worldX - _worldRect.x) * _unit)),
                              int(std::lround((tile.worldY - _worldRect.y) * _unit)), _unit, _unit};
    if (stretchMode == 0)
        canvas.copyPixels(*_scaled, cell);
    else if (stretchMode == 1)
        canvas.repeatBottomPixels(*_scaled, cell);
    else if (stretchMode == 2)
        canvas.repeatRightSidePixels(*_scaled, cell);
}

} // namespace mirel::legacy
