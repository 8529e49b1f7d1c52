#pragma once

#include "base/Geometry.h"
#include "base/Instances.h"

namespace mirel::gpurenderer {

/// The geometry of the isometric world. Tile x runs right and down, tile y left and down. World pixels (the
/// projection) are the scene before the camera scales and shifts it to the screen.
class CoordinateConvertor : public Singleton<CoordinateConvertor> {
public:
    static constexpr int TILE_WIDTH = 64;
    static constexpr int TILE_HEIGHT = 32;

    /// A whole-number tile point lands on the top corner of that tile's diamond.
    [[nodiscard]] static constexpr Point convertFromTileToWorldPixels(Point tile) {
        return {TILE_WIDTH / 2 * (tile.x - tile.y + 1), TILE_HEIGHT / 2 * (tile.x + tile.y + 1)};
    }

    /// With `zoom`, the projection is multiplied by the camera's zoom.
    [[nodiscard]] static Point convertFromTileToProjection(Point tile, bool zoom = false);
    [[nodiscard]] static Point convertFromProjectionToTile(Point projection, bool zoom = false);

    [[nodiscard]] static Point convertFromProjectionToScreenSpace(Point projection);
    [[nodiscard]] static Point convertFromScreenSpaceToProjection(Point screen);
    [[nodiscard]] static Point convertFromScreenToTile(Point screen);
    [[nodiscard]] static Point convertFromTileToScreen(Point tile);
};

} // namespace mirel::gpurenderer
