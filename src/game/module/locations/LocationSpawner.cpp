/*
 * Times the growth of debris in the current place and picks the tiles for it. handleCurrentPlace
 * reads the place's settings and starts the timer; each tick runs spawn, which turns the time
 * since the last mark into a number of pieces. lookForSpots cuts that number to what the cap
 * allows and sends random free tiles to LocationService. The mark is kept in the player's client
 * data under the place's name, so time away from the place counts too.
 */
#include "game/module/locations/LocationSpawner.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "engine/Command.h"
#include "engine/place/SPlace.h"
#include "game/module/locations/LocationService.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/World.h"
#include "iso/pathfinding/PathFinder.h"
#include "iso/world/BuildableObject.h"
#include "model/Model.h"
#include "model/content/Behavior.h"
#include "model/content/Buildable.h"
#include "model/content/CoreCodecs.h"
#include "model/content/Location.h"
#include "model/player/PlaceModel.h"
#include "platform/Random.h"

#include <cmath>

namespace mirel::game {

namespace {

/// The cap, the interval and one kind of debris.
constexpr std::size_t FEWEST_ARGUMENTS = 3;

std::vector<Point> tilesOfDebris() {
    std::vector<Point> tiles;
    for (const auto& object : engine::Command::instance().sPlace().objectsOf<iso::BuildableObject>()) {
        const auto* row = model::Model::instance().buildableCodec().find(object->contentUid());
        if (row && row->hasTag("@DEBRIS"))
            tiles.emplace_back(toInt(object->x()), toInt(object->y()));
    }
    return tiles;
}

} // namespace

void LocationSpawner::handleCurrentPlace(const std::string& placeId) {
    // Stopped before any of the returns below, so a place without debris does not keep the timer
    // of the last one.
    _timer.stop();
    const auto* place = model::Model::instance().locationCodec().find(placeId);
    if (!place || !place->behavior || place->behavior->arguments.size() < FEWEST_ARGUMENTS)
        return;
    _placeId = placeId;
    _cap = toNumber(place->behavior->arguments[0]);
    _periodMs = toNumber(place->behavior->arguments[1]) * 1000;
    // Written as a negation so that NaN is refused as well. Past this line, dividing by _periodMs
    // is never a division by zero.
    if (!(_periodMs >= 1))
        return;

    _timer.resetWithTime(Millis(toInt64(_periodMs)));
    // Zero is read as no mark yet: counting starts now, and nothing grows on this first visit.
    if (model::player().clientData().getIntData(spawnKey()) == 0)
        return markTime();
    if (const double elapsed = elapsedMs(); elapsed > _periodMs) {
        spawn();
        _timer.resetWithTime(Millis(toInt64(_periodMs - std::fmod(elapsed, _periodMs))));
    }
}

/// The stored time has 32 bits, and so has the difference.
std::int32_t LocationSpawner::elapsedMs() const {
    return toInt(model::Model::instance().time() - model::player().clientData().getIntData(spawnKey()));
}

void LocationSpawner::markTime() const {
    model::player().clientData().setIntData(spawnKey(), toInt(model::Model::instance().time()));
}

void LocationSpawner::spawn() {
    _timer.resetWithTime(Millis(toInt64(_periodMs)));
    // While the player travels, the ground in the world is not this place's.
    const auto& places = model::Model::instance().placeModel();
    // Returns before the mark is moved, so the time that has passed still counts on a later visit.
    if (places.currentPlace() != _placeId)
        return;

    // Must be read before markTime, which sets the elapsed time back to zero.
    const int count = toInt(elapsedMs() / _periodMs);
    markTime();
    if (count > 0)
        lookForSpots(count);
}

void LocationSpawner::lookForSpots(int count) const {
    const auto& map = *gpurenderer::World::instance().getMap();
    auto spots = iso::PathFinder::instance().getOpenTilesInRange(0, 0, map.mapWidth(), map.mapHeight());
    const int numOpenTiles = int(spots.size());
    if (numOpenTiles == 0 || map.mapWidth() == 0 || map.mapHeight() == 0)
        return;

    const auto debris = tilesOfDebris();
    const double openShare = std::min(1.0, double(numOpenTiles) / (map.mapWidth() * map.mapHeight()));
    // The cap shrinks with the open ground. With 400 open tiles on a 40 by 40 map the share is
    // 0.25, so a cap of 20 becomes 5; with 3 pieces lying there, 2 more fit, even if 4 intervals
    // have passed. Too much debris gives a negative number, and the loop does not run.
    int wanted = toInt(std::min<double>(count, double(toInt(_cap * openShare)) - debris.size()));

    Strings coordinates;
    while (wanted > 0 && !spots.empty()) {
        // A random tile is swapped to the end and removed, so none is drawn twice and the loop
        // ends when the tiles run out.
        std::swap(spots[platform::Random::below(spots.size())], spots.back());
        const Point tile = spots.back().tile();
        spots.pop_back();
        if (contains(debris, tile))
            continue;
        // Tiles (3, 7) and (5, 2) are sent as "3-7-5-2".
        coordinates.push_back(toText(tile.x) + "-" + toText(tile.y));
        --wanted;
    }
    if (!coordinates.empty())
        vexlin::ServerCommunicationManager::instance().locationService().spawnObject(
            _placeId, join(coordinates, "-"), numOpenTiles);
}

} // namespace mirel::game
