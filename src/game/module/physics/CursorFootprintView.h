#pragma once

#include "game/module/physics/PlacePhysicsManager.h"
#include "platform/gpu/Image.h"

namespace mirel::game {

/// The diamonds of a footprint. Its origin is the top corner of the first.
class CursorFootprintView : public gpu::Sprite {
public:
    bool hasTextures() const { return validTexture && invalidTexture; }
    /// Makes the cells for that size, once both textures are in.
    void reset(int width, int height);
    void updateTilePos(double x, double y);
    void setDecalCollisionTiles(const std::vector<CollisionPoint>& tiles);

    gpu::TexturePtr validTexture;
    gpu::TexturePtr invalidTexture;

private:
    /// Row by row.
    std::vector<std::shared_ptr<gpu::Image>> _cells;
    int _width = 0;
    int _height = 0;
    CollisionPoint _firstTile;
};

} // namespace mirel::game
