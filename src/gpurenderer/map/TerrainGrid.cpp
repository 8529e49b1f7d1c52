/*
 * Shapes tile pictures and describes the blocks of ground that they are stamped into. A block
 * knows its tile ranges and world bounds, and asks its map for styles whenever a run is measured.
 * That map is borrowed, so it must still exist when a run is asked for.
 */
#include "gpurenderer/map/TerrainGrid.h"

#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"

namespace mirel::gpurenderer {

namespace {

constexpr int WIDTH = CoordinateConvertor::TILE_WIDTH;
constexpr int HEIGHT = CoordinateConvertor::TILE_HEIGHT;

IntRect blockBounds(int startX, int startY) {
    // A step in x goes right and down, one in y left and down: a block starting at (64, 0) spans 0
    // to 4096 across and 1024 to 3072 down.
    const int middle = WIDTH / 2 * (startX - startY);
    const int top = HEIGHT / 2 * (startX + startY);
    const int halfWidth = TerrainGrid::MAX_WIDTH * WIDTH / 2;
    return {middle - halfWidth, top, middle + halfWidth, top + TerrainGrid::MAX_HEIGHT * HEIGHT};
}

} // namespace

Tile::Tile(gpu::TexturePtr texture, int tileX, int tileY, int tileZ, std::string tileId)
    : Image(std::move(texture)), tileX(tileX), tileY(tileY), tileZ(tileZ), tileId(std::move(tileId)) {
    setCorners(WIDTH, HEIGHT);
    setSmoothing(gpu::Smoothing::TRILINEAR);
}

void Tile::squish() {
    setLargeTile(1);
    setSmoothing(gpu::Smoothing::NONE);
}

void Tile::setLargeTile(int size) {
    const double width = WIDTH * double(size);
    const double height = HEIGHT * double(size);
    // For size 1 the corners are (0, 32) left, (32, 16) top, (32, 48) bottom and (64, 32) right.
    setVertexPosition(0, 0, height);
    setVertexPosition(1, width / 2, height / 2);
    setVertexPosition(2, width / 2, height * 1.5);
    setVertexPosition(3, width, height);
}

TerrainGrid::TerrainGrid(int startX, int endX, int startY, int endY, const Map* map)
    : startX(startX), endX(endX), startY(startY), endY(endY), boundingRect(blockBounds(startX, startY)),
      _map(map) {
    setTouchable(false);
}

int TerrainGrid::runLength(int stepX, int stepY, int limit) const {
    int count = 0;
    // `drawnId` is 0 off the map, so the edge ends a run: a block starting at 64 on a fully styled
    // map 100 wide counts 36.
    while (_map && count < limit && _map->drawnId(startX + count * stepX, startY + count * stepY) != 0)
        ++count;
    return count;
}

bool TerrainGrid::isFull() const {
    const auto* map = World::instance().getMap();
    // The far corner decides for the whole block, and a tile without a style there also counts as
    // not full.
    return map && map->drawnId(endX, endY) != 0;
}

bool TerrainGrid::isTileInRange(const Tile& tile) const {
    return tile.tileX >= startX && tile.tileX <= endX && tile.tileY >= startY && tile.tileY <= endY;
}

} // namespace mirel::gpurenderer
