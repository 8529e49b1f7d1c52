/*
 * Cuts the current map into a table of chunks that an overlay shows, fills and hides one by one.
 * `build` makes the table and `at` looks chunks up in it, which works only while both agree on the
 * column by column order.
 */
#include "iso/world/OverlayChunks.h"

#include "game/module/exploration/ExplorationManager.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"

namespace mirel::iso {

using gpurenderer::CoordinateConvertor;
using gpurenderer::World;

// The mask runs row by row: on a map 100 wide, tile (5, 2) is entry 205. A tile beyond the end of
// a shorter mask counts as no frontier.
bool OverlayChunks::isFrontier(int x, int y) {
    auto* map = World::instance().getMap();
    const auto* mask = map ? map->getTileMaskMap() : nullptr;
    if (!mask || x < 0 || y < 0 || x >= map->mapWidth() || y >= map->mapHeight())
        return false;
    const auto index = std::size_t(y) * map->mapWidth() + x;
    return index < mask->size() && (*mask)[index] >= game::ExplorationManager::TILE_UP &&
           (*mask)[index] <= game::ExplorationManager::TILE_LEFT;
}

// The stamper itself is moved, so one serves for many stamps. With size 4, tile (8, 3) is stamped
// at the pixel point of tile (4, 3).
void OverlayChunks::stamp(gpu::QuadBatch& batch, gpurenderer::Tile& stamper, int x, int y, int size) {
    stamper.setPosition(CoordinateConvertor::convertFromTileToWorldPixels(Point(x - size, y)));
    batch.addImage(stamper);
}

// The first call only hides the chunk; a second one while it is still hidden resets it.
void OverlayChunks::putAway(Chunk& chunk) {
    if (!chunk.visible())
        chunk.reset();
    chunk.setVisible(false);
}

void OverlayChunks::build(gpu::Sprite& overlay) {
    clear();
    const auto* map = World::instance().getMap();
    if (!map)
        return;

    // Rounds up, so a map 130 wide gets 3 columns. The last chunk then covers 128 to 191, past the
    // map's edge.
    _columns = (map->mapWidth() + Chunk::MAX_WIDTH - 1) / Chunk::MAX_WIDTH;
    _rows = (map->mapHeight() + Chunk::MAX_HEIGHT - 1) / Chunk::MAX_HEIGHT;
    for (int x = 0; x < map->mapWidth(); x += Chunk::MAX_WIDTH) {
        for (int y = 0; y < map->mapHeight(); y += Chunk::MAX_HEIGHT) {
            _chunks.push_back(
                std::make_shared<Chunk>(x, x + Chunk::MAX_WIDTH - 1, y, y + Chunk::MAX_HEIGHT - 1));
            overlay.addChild(_chunks.back());
        }
    }
}

// The chunks leave their parent first, since the overlay holds them as well. The assignment then
// also sets the table's size back to 0.
void OverlayChunks::clear() {
    for (const auto& chunk : _chunks)
        chunk->removeFromParent();
    *this = {};
}

OverlayChunks::Chunk* OverlayChunks::at(int column, int row) const {
    const bool isInside = column >= 0 && row >= 0 && column < _columns && row < _rows;
    return isInside ? _chunks[column * _rows + row].get() : nullptr;
}

} // namespace mirel::iso
