/*
 * Keeps a grid that records, for each tile, whether its ground is open and how many objects cover
 * it, and passes every change on to the path finder and the physics manager. buildBlockingTiles()
 * lays out the ground and then counts the objects in; afterwards updateTile() and objectUpdated()
 * change single parts. The area counted for an object is remembered in _covered, so that exactly
 * the same tiles are released when it moves or goes.
 */
#include "game/module/physics/BlockingTileManager.h"

#include "engine/Command.h"
#include "engine/display/PlaceView.h"
#include "engine/display/TileStyle.h"
#include "engine/place/GameObject.h"
#include "engine/place/SPlace.h"
#include "foundation/Log.h"
#include "game/module/physics/PlacePhysicsManager.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/World.h"
#include "iso/pathfinding/PathFinder.h"

namespace mirel::game {

namespace {

bool isOpenTerrain(std::size_t tileIndex, int styleId) {
    const auto* style = engine::Command::instance().placeView().getTileStyleAtIndex(styleId);
    // What is not known to be open counts as blocked: a missing style here, and below an index
    // past the end of the mask. Only a map with no mask at all is taken as fully revealed.
    if (!style || style->isBlocking())
        return false;
    const auto* mask = gpurenderer::World::instance().getMap()->getTileMaskMap();
    return !mask || (tileIndex < mask->size() && (*mask)[tileIndex] == gpurenderer::Map::REVEALED);
}

bool standsInThePlace(const engine::GameObject& object) {
    // Compares the address and not just the id, so an object that has left the place does not
    // count when another now bears its id.
    return object.isVisible() &&
           engine::Command::instance().sPlace().getGOBByID(object.objectId()) == &object;
}

} // namespace

void BlockingTileManager::buildBlockingTiles() {
    clearBlockingTiles();
    auto* map = gpurenderer::World::instance().getMap();
    const auto* styleIds = map ? map->getTileIdMap() : nullptr;
    if (!styleIds)
        return;

    _mapWidth = map->mapWidth();
    _mapHeight = map->mapHeight();
    auto& finder = iso::PathFinder::instance();
    finder.buildNodes(_mapWidth, _mapHeight);
    _tiles.resize(styleIds->size());
    // The ground must be complete before the objects are added, since objectUpdated() does nothing
    // while _tiles is empty and cover() needs a path node for each tile.
    for (std::size_t index = 0; index < _tiles.size(); ++index) {
        _tiles[index].isOpenTerrain = isOpenTerrain(index, (*styleIds)[index]);
        finder.createNewPathNode(int(index), _tiles[index].isOpenTerrain);
    }

    for (const auto& visual : engine::Command::instance().sPlace().gobs())
        if (const auto* object = dynamic_cast<const engine::GameObject*>(visual.get()))
            objectUpdated(*object);
}

void BlockingTileManager::clearBlockingTiles() {
    _tiles.clear();
    // Goes together with _tiles: an area left here would later be subtracted from a new grid that
    // never counted it.
    _covered.clear();
    iso::PathFinder::instance().deleteNodes();
    PlacePhysicsManager::instance().dirtyMapLayers();
}

void BlockingTileManager::updateTile(std::uint32_t column, std::uint32_t row, std::uint32_t styleId) {
    if (_tiles.empty() || column >= unsigned(_mapWidth) || row >= unsigned(_mapHeight))
        return;
    const int index = int(row) * _mapWidth + int(column);
    // Only the ground is replaced. The object count stays, so a tile under a building remains
    // blocked even when its new ground is open.
    _tiles[index].isOpenTerrain = isOpenTerrain(index, toInt(styleId));
    announce(index);
}

void BlockingTileManager::objectUpdated(const engine::GameObject& object) {
    if (_tiles.empty() || !object.isBlocking())
        return;
    // The old area is released first, from the remembered values, because the object may already
    // have its new position. An object that was never counted gives an empty handle.
    if (const auto before = _covered.extract(&object))
        cover(before.mapped(), -1);
    if (object.footPrintX() <= 0 || object.footPrintY() <= 0 || !standsInThePlace(object))
        return;

    const int x = toInt(object.x());
    const int y = toInt(object.y());
    if (x < 0 || y < 0)
        return Log::warn("BlockingTileManager.ojectUpdated(): Object-" + object.objectId() +
                         " X/Y out of bounds");

    // Clips the footprint to the map. On a map 40 wide, a footprint of 4 at x = 38 gives min(4,
    // 2), so x2 is 40. An object at x = 45 gives min(4, -5), so x2 is again 40, below x1, and the
    // loops in cover() do not run.
    const Area area{x, y, x + std::min(object.footPrintX(), _mapWidth - x),
                    y + std::min(object.footPrintY(), _mapHeight - y)};
    _covered.emplace(&object, area);
    cover(area, 1);
}

void BlockingTileManager::cover(const Area& area, int change) {
    for (int y = area.y1; y < area.y2; ++y) {
        for (int x = area.x1; x < area.x2; ++x) {
            // A count and not a flag, because footprints may overlap: a tile under two objects
            // opens only when both have left.
            _tiles[y * _mapWidth + x].objectCount += change;
            announce(y * _mapWidth + x);
        }
    }
}

void BlockingTileManager::announce(int tileIndex) const {
    iso::PathFinder::instance().updateTileWalkable(tileIndex, !isTileBlocking(tileIndex));
    PlacePhysicsManager::instance().dirtyMapObjects();
}

bool BlockingTileManager::isTileBlocking(int tileIndex) const {
    // The grid test comes first, as it guards the two lookups after it.
    return !isOnGrid(tileIndex) || !_tiles[tileIndex].isOpenTerrain || _tiles[tileIndex].objectCount > 0;
}

int BlockingTileManager::getObjCountOnTile(int tileIndex) const {
    return isOnGrid(tileIndex) ? _tiles[tileIndex].objectCount : 0;
}

std::string BlockingTileManager::traceMapCollision(int x1, int y1, int x2, int y2, bool traceOutput) const {
    // Built by appending, since each line character takes several bytes in UTF-8 and does not fit
    // in a char.
    std::string rule;
    for (int x = 0; x < _mapWidth; ++x)
        rule += "─";

    std::string picture = "┌" + rule + "┐";
    for (int y = 0; y < _mapHeight; ++y) {
        picture += "\n│";
        for (int x = 0; x < _mapWidth; ++x) {
            const bool blocks = isTileBlocking(y * _mapWidth + x);
            const bool marked = x >= x1 && x < x2 && y >= y1 && y < y2;
            // Marked tiles show Ø when blocked and O when free; the others show 1 or a blank.
            picture += marked ? (blocks ? "Ø" : "O") : (blocks ? "1" : " ");
        }
        picture += "│";
    }
    picture += "\n└" + rule + "┘";

    if (traceOutput)
        Log::debug(picture);
    return picture;
}

} // namespace mirel::game
