#pragma once

#include "foundation/IntRect.h"

#include <cstdint>
#include <memory>

namespace mirel::display {
class RasterImage;
}

namespace mirel::legacy {

/// A picture of the software renderer. Pictures are shared: a style's flat art is drawn by every tile of it.
using Picture = std::shared_ptr<display::RasterImage>;

/// How one map cell is drawn: where its corners fall on screen, its place in the drawing order, and the
/// faces it shows. The tile renderers make and keep these.
struct IsoTile {
    static constexpr int FORCE_TILE_MODE_DISABLED = 0;
    static constexpr int FORCE_TILE_MODE_SLOPED = 1;
    static constexpr int FORCE_TILE_MODE_STEPPED = 2;

    void clear() { isFlat = false; }

    /// `worldX` + `worldY` × map width.
    int index = 0;
    std::uint32_t worldX = 0;
    std::uint32_t worldY = 0;
    std::uint32_t worldZ = 0;
    /// Projection-space y of the corners (x, y), (x + 1, y), (x + 1, y + 1) and (x, y + 1).
    int top = 0;
    int right = 0;
    int bottom = 0;
    int left = 0;
    double sortIndex = 0;
    bool edgeTile = false;
    bool backFacing = false;
    bool isFlat = false;
    int styleIndex = 0;
    bool showLeft = false;
    bool showRight = false;
    Picture leftBitmap;
    Picture rightBitmap;
    int forceTileMode = FORCE_TILE_MODE_DISABLED;
    IntRect projectionRect;
};

} // namespace mirel::legacy
