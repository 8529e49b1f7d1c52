#pragma once

#include "base/Geometry.h"
#include "legacy/iso/terrain/IsoTile.h"

namespace mirel::legacy {

class CanvasStack;

/// A picture laid flat on the ground over a rectangle of cells, drawn into the tiles it covers as part of
/// the terrain. The greater depth lies on top; equal depths keep a random order fixed at construction.
class IsoDecal {
public:
    /// Decals wider or taller than this many flat-art pixels are squeezed to it.
    static constexpr int MAX_SIDE = 2880;

    IsoDecal(Picture source, int depth, const Rectangle& cells, double opacity = 1);

    /// Flat-art pixels per cell.
    void setZoom(int unit);
    void setBitmap(Picture source, double opacity);
    /// A move keeps the scaled picture; a new size remakes it.
    void updateWorldRect(const Rectangle& cells);
    bool coversFloat(Point cell) const;
    /// Lays the part of the decal over the tile's cell onto the canvas. Mode 0 copies it, 1 and 2 repeat its
    /// bottom row.
    void drawToTile(const IsoTile& tile, CanvasStack& canvas, int stretchMode);

    const Rectangle& worldRect() const { return _worldRect; }
    const Picture& scaledImage() const { return _scaled; }

    double zDepth;
    /// The whole cells touched; slivers under 0.002 of a cell are ignored.
    IntRect worldIntRect;

private:
    void rebuild();

    double _opacity;
    Picture _source;
    Picture _scaled;
    Rectangle _worldRect;
    bool _hasRect = false;
    bool _dirty = true;
    int _unit = 1;
};

} // namespace mirel::legacy
