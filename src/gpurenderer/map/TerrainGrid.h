#pragma once

#include "foundation/IntRect.h"
#include "platform/gpu/Image.h"

namespace mirel::gpurenderer {

class Map;

/// The picture of one tile: a 64 x 32 box, until it is reshaped into a diamond.
class Tile : public gpu::Image {
public:
    explicit Tile(gpu::TexturePtr texture, int tileX = 0, int tileY = 0, int tileZ = 0,
                  std::string tileId = {});

    /// Lays the whole texture on one tile's diamond, unsmoothed.
    void squish();
    /// Lays it on a diamond `size` tiles across, whose top corner is at (32 size, 16 size).
    void setLargeTile(int size);
    void setTint(std::uint32_t rgb) { setColor(rgb); }

    int tileX;
    int tileY;
    int tileZ;
    std::string tileId;
};

/// The quads of a block of up to 64 x 64 tiles. Its ranges include both ends, and may pass the edge of the
/// map.
class TerrainGrid : public gpu::QuadBatch {
public:
    static constexpr int MAX_WIDTH = 64;
    static constexpr int MAX_HEIGHT = 64;

    /// Overlays, which only stamp, give no map.
    TerrainGrid(int startX, int endX, int startY, int endY, const Map* map = nullptr);

    /// The length of the run of styled tiles along the first row, and along the first column.
    int numTilesX() const { return runLength(1, 0, MAX_WIDTH); }
    int numTilesY() const { return runLength(0, 1, MAX_HEIGHT); }
    /// Whether the block lies wholly on the world's map.
    bool isFull() const;
    bool isTileInRange(const Tile& tile) const;

    const int startX;
    const int endX;
    const int startY;
    const int endY;
    /// The world pixels of a full block.
    const IntRect boundingRect;

private:
    int runLength(int stepX, int stepY, int limit) const;

    const Map* _map;
};

} // namespace mirel::gpurenderer
