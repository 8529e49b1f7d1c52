#pragma once

#include "base/Geometry.h"
#include "legacy/iso/terrain/IsoTile.h"
#include "platform/display/Color.h"
#include "platform/gpu/Pixels.h"

#include <vector>

namespace mirel::legacy {

/// The picture on which one tile's texture is put together. It starts from art that it must not change (a
/// style's flat art, shared by every tile of the style) and copies it into a scratch picture of its own only
/// when a step first writes. Scratch pictures come from a pool that is handed out again from the start at
/// every `clean`, so that a frame allocates nothing once the pool has grown; what a caller keeps is claimed.
class CanvasStack {
public:
    CanvasStack(int width, int height);

    /// Pooled pictures stay, to be handed out again. Drawings that still use them must be done.
    void clean();
    /// Borrows the picture: a writing step copies it first.
    void setActive(Picture image);
    /// The active picture, made writable.
    const Picture& clone();
    void copyPixels(const display::RasterImage& source, const gpu::PixelRect& area);
    /// Lays the bottom row of the area on every row from 0 to the area's height.
    void repeatBottomPixels(const display::RasterImage& source, const gpu::PixelRect& area);
    /// Repeats the bottom row too, as it always has.
    void repeatRightSidePixels(const display::RasterImage& source, const gpu::PixelRect& area) {
        repeatBottomPixels(source, area);
    }
    void applyColorMatrix(const display::ColorMatrix& matrix);
    void applyTransform(const Matrix& transform);
    void copyTo(display::RasterImage& target) const;
    /// Hands the active picture over for good, and cleans.
    Picture claim();

    Picture active;
    bool sharedMap = false;

    int width() const { return _width; }
    int height() const { return _height; }
    std::size_t pooled() const { return _pool.size(); }

private:
    const Picture& next();

    int _width;
    int _height;
    std::vector<Picture> _pool;
    int _index = -1;
};

} // namespace mirel::legacy
