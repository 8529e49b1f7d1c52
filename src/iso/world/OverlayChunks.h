#pragma once

#include "gpurenderer/map/TerrainGrid.h"

namespace mirel::iso {

/// The map cut into chunks of 64 x 64 tiles, each one batch into which an overlay stamps its diamonds.
class OverlayChunks {
public:
    using Chunk = gpurenderer::TerrainGrid;

    /// Whether the tile is covered ground right beside the revealed. False off the map.
    static bool isFrontier(int x, int y);
    /// Copies the stamper, which has been given that size, onto the `size` x `size` tiles from that one on.
    static void stamp(gpu::QuadBatch& batch, gpurenderer::Tile& stamper, int x, int y, int size);
    /// Hides a chunk that is out of view. One that stays so also gives up its stamps.
    static void putAway(Chunk& chunk);

    /// Cuts up the current map, and adds the chunks to the overlay.
    void build(gpu::Sprite& overlay);
    void clear();

    bool empty() const { return _chunks.empty(); }
    int columns() const { return _columns; }
    int rows() const { return _rows; }
    /// Null outside the table.
    Chunk* at(int column, int row) const;

    /// Column by column.
    auto begin() const { return _chunks.begin(); }
    auto end() const { return _chunks.end(); }

private:
    std::vector<std::shared_ptr<Chunk>> _chunks;
    int _columns = 0;
    int _rows = 0;
};

} // namespace mirel::iso
