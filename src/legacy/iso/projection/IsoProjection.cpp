/*
 * Keeps a linear map between tiles and projection pixels as five coefficients chosen by view mode.
 * Changes of zoom or height unit end in setupTransform, so that coefficients, tile sizes and
 * resolution agree; writing the public fields directly does not renew them. The way back assumes
 * height 0.
 */
#include "legacy/iso/projection/IsoProjection.h"

#include "base/Numbers.h"
#include "engine/display/ViewModeEnum.h"
#include "legacy/IsoView.h"

#include <cmath>

namespace mirel::legacy {
namespace {

using engine::ViewModeEnum;

/// The side of flat art whose diagonal spans a tile: the smallest even size not below zoom32 times root 2.
int flatArtSize(int zoom32) {
    // 32 gives 45.25, then 46; 16 gives 22.6, then 23, then the even 24.
    const int size = int(std::ceil(zoom32 * std::sqrt(2.0)));
    return size % 2 == 0 ? size : size + 1;
}

} // namespace

IsoProjection::IsoProjection() {
    setupTransform(&IsoView::VIEW_MODE());
}

void IsoProjection::setupTransform(const ViewModeEnum* mode) {
    zoomZUnit = zoom * zUnit;
    if (!mode)
        return;
    if (*mode == ViewModeEnum::STEPPED || *mode == ViewModeEnum::SLOPED || *mode == ViewModeEnum::FLAT_ISO) {
        const bool heights = *mode != ViewModeEnum::FLAT_ISO;
        // At zoom 1, tile (3, 1) on the ground lands at x = 96 - 32 = 64 and y = 48 + 16 = 64.
        _ax = zoom32;
        _ay = zoom16;
        _bx = -zoom32;
        _by = zoom16;
        _cz = heights ? zoomZUnit : 0;
        tileWidth = zoom64;
        tileHeight = zoom32;
        tileArtSize = flatArtSize(zoom32);
        isIso = true;
        hasZ = heights;
    } else if (*mode == ViewModeEnum::TOP_ROTATED) {
        _ax = zoom32;
        _ay = zoom32;
        _bx = -zoom32;
        _by = zoom32;
        _cz = 0;
        tileWidth = zoom64;
        tileHeight = zoom64;
        tileArtSize = zoom32;
        isIso = true;
        hasZ = false;
    } else {
        _ax = zoom64;
        _ay = 0;
        _bx = 0;
        _by = zoom64;
        _cz = 0;
        tileWidth = zoom64;
        tileHeight = zoom64;
        tileArtSize = zoom64;
        isIso = false;
        hasZ = false;
    }
    resolution = tileArtSize ? double(tileWidth) / tileArtSize : 1;
}

void IsoProjection::worldToScreen(double x, double y, double z, Point& out, const IntRect* view) const {
    // At zoom 1 in the stepped view, (0.5, 0.26) gives 16 - 8 = 8, where cutting the sum 7.68
    // would give 7. Callers that compare pixels must use the same rounding.
    out.x = std::trunc(_ax * x) + std::trunc(_bx * y);
    out.y = std::trunc(_ay * x) + std::trunc(_by * y) + std::trunc(_cz * z);
    if (view) {
        out.x -= view->x1;
        out.y -= view->y1;
    }
}

void IsoProjection::worldToScreenF(double x, double y, double z, Point& out, const IntRect* view) const {
    out.x = _ax * x + _bx * y;
    out.y = _ay * x + _by * y + _cz * z;
    if (view) {
        out.x -= view->x1;
        out.y -= view->y1;
    }
}

int IsoProjection::getScreenY(double x, double y, double z) const {
    return toInt(std::trunc(_ay * x) + std::trunc(_by * y) + std::trunc(_cz * z));
}

void IsoProjection::screenToWorld(double x, double y, Point& out, const IntRect& view) const {
    projectionToXYWorldPlane(x + view.x1, y + view.y1, out);
}

void IsoProjection::projectionToXYWorldPlane(double x, double y, Point& out) const {
    // _ay is 0 in the unrotated mode, where each axis can be divided by itself.
    if (_ay == 0) {
        out.x = x / _ax;
        out.y = y / _by;
        return;
    }
    // Solves the two ground equations for both diamond shapes. With tiles of 64 by 32, the pixel
    // (64, 64) gives 2 + 1 = 3 and 2 - 1 = 1.
    out.x = y / tileHeight + x / tileWidth;
    out.y = y / tileHeight - x / tileWidth;
}

void IsoProjection::setZoom(double value) {
    value = std::clamp(value, 0.0625, 8.0);
    if (value == zoom)
        return;
    zoom = value;
    zoom16 = toInt(zoom * 16);
    zoom32 = toInt(zoom * 32);
    zoom64 = toInt(zoom * 64);
    const ViewModeEnum* mode = &IsoView::VIEW_MODE();
    const unsigned limit = mode ? mode->resolutionLimit : 1;
    // Converted one by one, the three steps need not be exact doubles of each other. Limit 2 ties
    // the largest to the middle one, and limit 4 ties both to the smallest.
    if (limit == 2) {
        zoom64 = 2 * zoom32;
    } else if (limit == 4) {
        zoom32 = 2 * zoom16;
        zoom64 = 2 * zoom32;
    }
    setupTransform(mode);
}

void IsoProjection::setZUnit(double unit) {
    zUnit = unit;
    setupTransform(&IsoView::VIEW_MODE());
}

} // namespace mirel::legacy
