#pragma once

#include "base/Geometry.h"
#include "foundation/IntRect.h"

namespace mirel::engine {
class ViewModeEnum;
}

namespace mirel::legacy {

/// Turns world positions of the software terrain (tiles along x and y, height z) into whole pixels of
/// projection space for the current view mode and zoom, and back onto the ground. It also sets the three
/// sizes that the whole renderer is built on: a tile's footprint on screen and the side of the square
/// "flat" art in which tile textures are put together.
class IsoProjection {
public:
    /// Set up for the current view mode.
    IsoProjection();

    /// With no mode, the steps and sizes stay as they were.
    void setupTransform(const engine::ViewModeEnum* mode);

    /// Each product is cut toward zero by itself, before the sum. With a view, its corner is taken off.
    void worldToScreen(double x, double y, double z, Point& out, const IntRect* view = nullptr) const;
    void worldToScreenF(double x, double y, double z, Point& out, const IntRect* view = nullptr) const;
    int getScreenY(double x, double y, double z) const;
    /// Onto the ground, in fractions of a tile.
    void screenToWorld(double x, double y, Point& out, const IntRect& view) const;
    void projectionToXYWorldPlane(double x, double y, Point& out) const;

    /// Kept within 1/16 to 8; the steps follow the mode's resolution limit.
    void setZoom(double value);
    void addZoomDelta(double delta) { setZoom(zoom + delta); }
    void setZUnit(double unit);

    double zoom = 1;
    int zoom16 = 16;
    int zoom32 = 32;
    int zoom64 = 64;
    /// Screen pixels for one height unit at zoom 1; below 0 raises ground up the screen.
    double zUnit = 0;
    double zoomZUnit = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    int tileArtSize = 0;
    bool isIso = false;
    bool hasZ = false;
    /// From flat art to screen.
    double resolution = 1;

private:
    double _ax = 0;
    double _ay = 0;
    double _bx = 0;
    double _by = 0;
    double _cz = 0;
};

} // namespace mirel::legacy
