/*
 * Places decorative scenery on tiles whose value in the map's mask names a shroud kind. Each kind
 * has one set with its sprites, chance and tint. Dressing a tile looks up its kind, draws against
 * the set's chance and, on success, lets the set create a piece and add it to the place. Sets have
 * to be added before the map is dressed, since a kind without a set gets nothing.
 */
#include "game/module/physics/TileSpawnManager.h"

#include "engine/Command.h"
#include "engine/place/SPlace.h"
#include "game/module/exploration/MobileExploreModeManager.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/World.h"
#include "iso/world/SceneryObject.h"
#include "platform/Random.h"

namespace mirel::game {

namespace {

/// While the player explores, the shroud lets the ground show through.
constexpr double EXPLORING_ALPHA = 0.35;

/// Empty for ground that stays bare.
std::string_view shroudKindOf(int maskValue) {
    switch (maskValue) {
    case 2:
    case 5:
        return TileSpawnSet::TOP_SHROUD1;
    case 6:
    case 9:
        return TileSpawnSet::TOP_SHROUD2;
    case 3:
    case 4:
        return TileSpawnSet::BOTTOM_SHROUD1;
    case 7:
    case 8:
        return TileSpawnSet::BOTTOM_SHROUD2;
    default:
        return {};
    }
}

std::uint32_t darkened(std::uint32_t rgb, double intensity) {
    std::uint32_t result = 0;
    // Each colour channel is scaled by itself: 0xC86432 at intensity 0.5 becomes 0x643219.
    // Intensity 0 changes nothing and 1 gives black.
    for (const int shift : {16, 8, 0})
        result |= (toUint((rgb >> shift & 0xFF) * (1 - intensity)) & 0xFF) << shift;
    return result;
}

} // namespace

TileSpawnSet::TileSpawnSet(std::string type, Strings sprites, double chance, std::uint32_t tint,
                           double intensity)
    : chance(chance), tintColorHex(darkened(tint == 0 ? iso::SceneryObject::NO_TINT : tint, intensity)),
      _type(std::move(type)), _sprites(std::move(sprites)) {}

void TileSpawnSet::createGob(int tileX, int tileY, double pick) {
    if (_sprites.empty())
        return;
    // A pick of 0.5 among four sprites gives index 2. A pick of 1 would give 4, past the end, so
    // it's held to 3.
    const auto& art = _sprites[std::min<std::size_t>(toUint(_sprites.size() * pick), _sprites.size() - 1)];
    const engine::GameObject::Setup setup{.objectId = _type + "_" + toText(_spawnCount++),
                                          .x = double(tileX),
                                          .y = double(tileY),
                                          .templateId = art,
                                          .blocking = 1,
                                          .assetName = art,
                                          .preload = true,
                                          .selectable = false};
    const auto piece = create<iso::SceneryObject>(setup, tintColorHex);
    if (MobileExploreModeManager::instance().isActive())
        piece->setAlpha(EXPLORING_ALPHA);
    engine::Command::instance().sPlace().addGOB(piece);
}

void TileSpawnManager::addTileSpawnSet(TileSpawnSet set) {
    // The kind is copied before the set is moved from, as the key must outlive the move.
    const auto kind = set.getTileSpawnType();
    _sets.insert_or_assign(kind, std::move(set));
}

void TileSpawnManager::initializeTileSpawn() {
    const auto* map = gpurenderer::World::instance().getMap();
    if (!map)
        return;
    for (int x = 0; x < map->mapWidth(); ++x)
        for (int y = 0; y < map->mapHeight(); ++y)
            dress(x, y);
}

void TileSpawnManager::updateSpawnSets(int x, int y) {
    // The old scenery goes first, because `dress` only adds and may well add nothing this time.
    engine::Command::instance().sPlace().removeScenery(x, y);
    dress(x, y);
}

void TileSpawnManager::dress(int x, int y) {
    auto* map = gpurenderer::World::instance().getMap();
    const auto* mask = map ? map->getTileMaskMap() : nullptr;
    if (!mask || x < 0 || y < 0 || x >= map->mapWidth() || y >= map->mapHeight())
        return;

    // The mask is stored row by row: at width 20, tile (3, 2) is entry 43.
    const auto kind = shroudKindOf(mask->at(y * map->mapWidth() + x));
    const auto set = kind.empty() ? _sets.end() : _sets.find(kind);
    // The picture has its own draw. Reusing the first, which is at most 0.25 for a chance of 0.25,
    // would leave only the first quarter of the sprites in use.
    if (set != _sets.end() && platform::Random::next() <= set->second.chance)
        set->second.createGob(x, y, platform::Random::next());
}

} // namespace mirel::game
