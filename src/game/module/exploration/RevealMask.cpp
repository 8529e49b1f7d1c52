/*
 * Gives access by tile to the reveal mask of the world's map, and groups tiles into the square
 * cells of the explore grid. A view holds a pointer to the map's own vector, so what is set
 * through it changes the map.
 */
#include "game/module/exploration/RevealMask.h"

#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/World.h"
#include "iso/world/ExploreGrid.h"

namespace mirel::game {

std::optional<RevealMask> RevealMask::current() {
    auto* map = gpurenderer::World::instance().getMap();
    auto* values = map ? map->getTileMaskMap() : nullptr;
    // A map that has been cleared keeps the mask of its last place.
    if (!values || values->empty() || std::ssize(*values) != map->mapWidth() * map->mapHeight())
        return std::nullopt;
    return RevealMask(*values, map->mapWidth(), map->mapHeight());
}

int exploreCellSize() {
    return iso::ExploreGrid::instance().exploreGridTileSize();
}

TilePoint exploreCellOrigin(int x, int y) {
    // With a cell size of 4, tile (6, 9) gives 6 - 2 and 9 - 1, so its cell starts at (4, 8).
    const int size = exploreCellSize();
    return {x - x % size, y - y % size};
}

bool anyTileOfCell(int x, int y, bool (*test)(int x, int y)) {
    const TilePoint origin = exploreCellOrigin(x, y);
    for (int row = 0; row < exploreCellSize(); ++row)
        for (int column = 0; column < exploreCellSize(); ++column)
            if (test(origin.x + column, origin.y + row))
                return true;
    return false;
}

int tileStyleAt(int x, int y) {
    const auto mask = RevealMask::current();
    if (!mask || !mask->contains(x, y))
        return 0;
    // A mask was found, so getMap() is not null here. Styles are indexed in the same way as the
    // mask.
    const auto* styles = gpurenderer::World::instance().getMap()->getTileIdMap();
    return styles ? (*styles)[mask->indexOf(x, y)] : 0;
}

} // namespace mirel::game
