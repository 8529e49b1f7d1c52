/*
 * Answers whether rectangles of tiles are blocked, by asking the blocking tile manager about each
 * tile within the map's size. `init` must run first, since `resetMap` does nothing before it and
 * the size stays 0. The filters turn their type into an any or all query on the shared manager.
 * The last question and its answer are kept until a different question comes or a dirty call drops
 * them.
 */
#include "game/module/physics/PlacePhysicsManager.h"

#include "engine/console/Diagnostics.h"
#include "game/module/physics/BlockingTileManager.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/World.h"

namespace mirel::game {

void PlacePhysicsManager::onCreated() {
    engine::Diagnostics::registerCommand(
        "traceBlockingMap", engine::Diagnostics::Argument::Optional, {this, &PlacePhysicsManager::traceMap},
        "Copies the tiles currently with blocking (including objects) to the clipboard.");
}

void PlacePhysicsManager::init() {
    _initialized = true;
    resetMap();
}

void PlacePhysicsManager::resetMap() {
    if (!_initialized)
        return;
    const auto* map = gpurenderer::World::instance().getMap();
    // Without a map the size is 0 by 0, so each area query ends at the bounds test and reports
    // blocked.
    _width = map ? map->mapWidth() : 0;
    _height = map ? map->mapHeight() : 0;
    dirtyMapLayers();
}

void PlacePhysicsManager::dirtyObject(const engine::GameObject& object) {
    BlockingTileManager::instance().objectUpdated(object);
}

void PlacePhysicsManager::addObjectBlockingData(const std::string& templateId, std::uint32_t shape,
                                                double scaleX, double scaleY) {
    _objectBlockingData[templateId] = {templateId, shape, scaleX, scaleY};
    dirtyMapObjects();
}

bool PlacePhysicsManager::isAreaBlocking(Query query, int layer, int x1, int y1, int x2, int y2) {
    // The end corner is exclusive and may equal the size: on a map 10 wide, x2 = 10 still fits,
    // while x1 = 10 lies outside.
    if (std::min({x1, y1, x2, y2}) < 0 || x1 >= _width || y1 >= _height || x2 > _width || y2 > _height)
        return true;

    if (const Question question{query, layer, x1, y1, x2, y2}; question != _lastQuestion) {
        _lastQuestion = question;
        _lastAnswer = answer(question);
    }
    return _lastAnswer;
}

bool PlacePhysicsManager::answer(const Question& question) const {
    const auto [query, layer, x1, y1, x2, y2] = question;
    // An area from (4, 4) to (6, 7) has 6 tiles: "any" needs 1 colliding, "all" needs 6. An empty
    // area has none and so isn't blocked under either query.
    const auto colliding = std::ssize(getAllCollidingTiles(x1, y1, x2, y2));
    return colliding > 0 && (query == QUERY_ANY || colliding == (x2 - x1) * (y2 - y1));
}

std::vector<CollisionPoint> PlacePhysicsManager::getAllCollidingTiles(int x1, int y1, int x2, int y2) const {
    std::vector<CollisionPoint> tiles;
    for (int x = x1; x < x2; ++x)
        for (int y = y1; y < y2; ++y)
            if (collides(x, y))
                tiles.push_back({x, y});
    return tiles;
}

bool PlacePhysicsManager::collides(int x, int y) const {
    // The bounds come before the index, which would otherwise wrap into another row: at width 10,
    // (10, 2) gives 30, the tile (0, 3).
    return x < 0 || y < 0 || x >= _width || y >= _height ||
           BlockingTileManager::instance().isTileBlocking(y * _width + x);
}

std::string PlacePhysicsManager::traceMap() const {
    return BlockingTileManager::instance().traceMapCollision(0, 0, 0, 0);
}

bool PhysicsFilter::test(std::string_view type, int layer, int x1, int y1, int x2, int y2) {
    auto& physics = PlacePhysicsManager::instance();
    if (type == COLLISION_NONE)
        return !physics.isAreaBlockingAny(layer, x1, y1, x2, y2);
    if (type == COLLISION_ANY)
        return physics.isAreaBlockingAny(layer, x1, y1, x2, y2);
    return physics.isAreaBlockingAll(layer, x1, y1, x2, y2);
}

bool PhysicsFilter::pass(const std::vector<PhysicsFilter>& filters, int x1, int y1, int x2, int y2) {
    // `all_of` holds for an empty list, so the separate test is what makes no filters fail.
    return !filters.empty() && std::ranges::all_of(filters, [&](const PhysicsFilter& filter) {
        return test(filter.collisionType, filter.layer, x1, y1, x2, y2);
    });
}

std::vector<CollisionPoint> PhysicsFilter::getCollidingTiles(int x1, int y1, int x2, int y2) {
    return PlacePhysicsManager::instance().getAllCollidingTiles(x1, y1, x2, y2);
}

} // namespace mirel::game
