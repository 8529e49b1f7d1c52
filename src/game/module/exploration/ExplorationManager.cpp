/*
 * Writes revealed ground into the map's mask and reports the changed tiles to the explore command,
 * the explore grid and the fog. `doPathDiscovery` tests the costs and picks the discovery, then
 * `stampReveal` uncovers the ground and sends the command without waiting for its reply. Saved
 * ground comes in through `mergeExploredTilesToMap`, which uncovers all of it before it marks the
 * edges.
 */
#include "game/module/exploration/ExplorationManager.h"

#include "engine/Command.h"
#include "engine/display/Layout.h"
#include "foundation/Log.h"
#include "game/module/avatar/AvatarManager.h"
#include "game/module/avatar/AvatarObject.h"
#include "game/module/exploration/ExplorationService.h"
#include "game/module/exploration/RevealMask.h"
#include "game/module/fogofwar/FoWModule.h"
#include "game/module/physics/TileSpawnManager.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/World.h"
#include "hud/HUD.h"
#include "iso/PlayMode.h"
#include "iso/world/ExploreGrid.h"
#include "iso/world/TagGenerator.h"
#include "model/Model.h"
#include "model/content/Buildable.h"
#include "model/content/Location.h"
#include "model/content/QuestDiscoveryType.h"
#include "model/player/InventoryChecker.h"
#include "platform/Codecs.h"
#include "services/QVETrackingFactory.h"
#include "shell/FrontController.h"

#include <fmt/format.h>

namespace mirel::game {

using iso::ExploreGrid;

namespace {

using Tile = ExplorationManager::Tile;

// One direction out of a revealed tile, with the marks for the first and the second ring on that
// side.
struct Side {
    int dx;
    int dy;
    Tile edge;
    Tile doubleEdge;
};

/// The order decides the mark of a tile that borders revealed ground twice.
constexpr Side SIDES[] = {
    {0, -1, Tile::TILE_UP, Tile::TILE_DOUBLE_UP},
    {1, 0, Tile::TILE_RIGHT, Tile::TILE_DOUBLE_RIGHT},
    {0, 1, Tile::TILE_DOWN, Tile::TILE_DOUBLE_DOWN},
    {-1, 0, Tile::TILE_LEFT, Tile::TILE_DOUBLE_LEFT},
};

/// Where the line to an explore point starts in a place without an avatar.
constexpr TilePoint FALLBACK_AVATAR_TILE{110, 110};

// For a revealed tile (5, 5), the upper side marks (5, 4) as TILE_UP, and (4, 3), (5, 3) and (6,
// 3) as TILE_DOUBLE_UP.
void markEdges(const RevealMask& mask, int x, int y) {
    for (const auto& [dx, dy, edge, doubleEdge] : SIDES) {
        if (mask.at(x + dx, y + dy) == Tile::TILE_REVEALED)
            continue;
        mask.set(x + dx, y + dy, edge);
        for (int across = -1; across <= 1; ++across) {
            const int farX = x + 2 * dx + across * dy;
            const int farY = y + 2 * dy + across * dx;
            const int value = mask.at(farX, farY);
            // The outer mark replaces only covered ground or another outer mark, so revealed tiles
            // and inner marks survive. The comparison relies on the double values coming last in
            // `Tile`.
            if (value == Tile::TILE_COVERED || value >= Tile::TILE_DOUBLE_UP)
                mask.set(farX, farY, doubleEdge);
        }
    }
}

void uncover(const RevealMask& mask, int x, int y) {
    mask.set(x, y, Tile::TILE_REVEALED);
    iso::TagGenerator::instance().sendTileChange(x, y, tileStyleAt(x, y));
}

void redressShroud(const RevealMask& mask, int x, int y) {
    if (mask.contains(x, y))
        engine::Command::layout().tileSpawnManager().updateSpawnSets(x, y);
}

/// Answers false for a tile that is off the map or among the `changed` already.
bool reveal(const RevealMask& mask, int x, int y, std::vector<int>& changed) {
    if (!mask.contains(x, y) || contains(changed, mask.indexOf(x, y)))
        return false;
    // Only this stamp's list was tested, not the mask, so ground that was revealed earlier is
    // listed again.
    changed.push_back(mask.indexOf(x, y));
    uncover(mask, x, y);
    markEdges(mask, x, y);
    return true;
}

void revealSquare(const RevealMask& mask, TilePoint centre, int size, std::vector<int>& changed) {
    // Size 5 around (12, 12) covers 10 to 14 both ways. An even size reaches one tile less on the
    // far side: size 4 covers 10 to 13.
    const TilePoint start{centre.x - size / 2, centre.y - size / 2};
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column)
            reveal(mask, start.x + column, start.y + row, changed);
    // `markEdges` writes up to two tiles beyond the square, so the shroud is redressed that far,
    // and only after the last tile has been revealed.
    for (int column = -2; column < size + 2; ++column)
        for (int row = -2; row < size + 2; ++row)
            redressShroud(mask, start.x + column, start.y + row);
}

/// Clears the object's footprint and a rim on its far sides, and answers where the object goes.
TilePoint revealClearing(const RevealMask& mask, TilePoint centre, const Buildable& object,
                         std::vector<int>& changed) {
    const int width = object.footPrintX();
    const int height = object.footPrintY();
    // Holds the footprint on the map: 3 tiles wide around x 99 on a map of 100 would start at 98,
    // and is moved to 97.
    const TilePoint origin{std::min(std::max(centre.x - width / 2, 0), mask.width() - width),
                           std::min(std::max(centre.y - height / 2, 0), mask.height() - height)};
    // The inclusive bounds add the rim. Where it falls off the map, `reveal` turns it down.
    for (int x = origin.x; x <= origin.x + width; ++x)
        for (int y = origin.y; y <= origin.y + height; ++y)
            if (reveal(mask, x, y, changed))
                redressShroud(mask, x, y);
    return origin;
}

/// Opens the not-enough popup when the player lacks any of them.
bool playerHas(const Strings& requirements) {
    const auto missing = model::InventoryChecker::instance().checkHasInventoryList(requirements);
    if (missing)
        hud::HUD::instance().notEnough(*missing);
    return !missing;
}

} // namespace

void ExplorationManager::doPathDiscovery(int x, int y) {
    auto& service = ExplorationService::instance();
    // `sendExploreCommand` raises this flag and `onExplored` lowers it, so a click in between
    // reveals nothing.
    if (service.PENDING_RESPONSE)
        return Log::warn("ExplorationManager::Player explored too quickly");
    Log::info(fmt::format("ExplorationManager:: UserClicked to Explore X:{} Y: {}", x, y));
    const auto mask = RevealMask::current();
    const TilePoint cell = exploreCellOrigin(x, y);
    if (!mask || !mask->contains(cell.x, cell.y))
        return;

    // Ground is revealed before the reply, so all that the rule could refuse is tested here.
    const Location& location = service.currentLocation();
    const QuestDiscoveryType& expansion = service.expansionDiscovery();
    if (!playerHas(expansion.requirements) || !playerHas(location.expansionCost))
        return shell::FrontController::instance().setPlayMode(iso::PlayMode::PLAY);

    // With no quest discovery to seek, another may qualify by now, for example because its
    // requirements have since been met. Choosing the same one again keeps its progress.
    if (questExploration.empty() || contains(questDiscoveriesFound, questExploration) ||
        questExploration == expansion.uid)
        service.determineCurrentQuestDiscovery();
    const auto& sought =
        model::Model::instance().questDiscoveryCodec().getQuestDiscoveryType(questExploration);
    if (!playerHas(sought.requirements))
        return;

    // This click counts too: with `clicksIn` 3 and a progress of 2, it makes the find. The stored
    // progress is not raised here; it comes with the reply.
    const bool isFound = &sought != &expansion && questExplorationProgress + 1 >= sought.clicksIn;
    // Noted before the reply, so that the next choice of a discovery passes it over.
    if (isFound && !service.isQuestDiscoveryAlreadyFound(sought.uid))
        questDiscoveriesFound.push_back(sought.uid);
    services::QVETrackingFactory::getTracker().logInAppCurrencyAction(
        "world_" + location.uid, "explorer", location.uid, expansion.requirements, true);
    stampReveal(*mask, x, y, isFound ? sought : expansion);
}

void ExplorationManager::stampReveal(const RevealMask& mask, int x, int y,
                                     const QuestDiscoveryType& discovery) {
    ExploreGrid::instance().setSelectionQuad(x, y);
    const TilePoint cell = exploreCellOrigin(x, y);
    // A cell of 5 that starts at (10, 10) has its centre at (12, 12).
    const TilePoint centre{cell.x + exploreCellSize() / 2, cell.y + exploreCellSize() / 2};

    // Shared by both reveals, so a tile that lies in the square and in the clearing is listed
    // once.
    std::vector<int> changed;
    revealSquare(mask, centre, discovery.revealSize, changed);
    const TilePoint origin = discovery.discoveryObject
                                 ? revealClearing(mask, centre, *discovery.discoveryObject, changed)
                                 : centre;

    // The command takes its own copy of the list and sorts that; the fog below still gets the
    // order of revealing.
    ExplorationService::instance().sendExploreCommand(changed, origin.x, origin.y);
    ExploreGrid::instance().forceUpdate();
    FoWModule::instance().tilesUpdated(changed);
}

void ExplorationManager::checkTileEdges(int x, int y, std::vector<int>& mask, int width, int height) {
    markEdges(RevealMask(mask, width, height), x, y);
}

void ExplorationManager::processEdgeTiles() {
    const auto mask = RevealMask::current();
    if (!mask)
        return;
    // Marking edges neither makes nor removes a TILE_REVEALED, so the mask can be changed while it
    // is being scanned.
    for (int x = 0; x < mask->width(); ++x)
        for (int y = 0; y < mask->height(); ++y)
            if (mask->at(x, y) == TILE_REVEALED)
                markEdges(*mask, x, y);
}

void ExplorationManager::mergeExploredTilesToMap() {
    const auto mask = RevealMask::current();
    if (!mask)
        return;
    auto& map = *gpurenderer::World::instance().getMap();
    // Taking the text out means that a second merge adds nothing. Text that cannot be decoded
    // counts as no bits, and the edges are still marked.
    const auto decoded = platform::base64Decode(std::exchange(tilesRevealed, {}));
    const std::string bits = decoded ? *decoded : "";

    std::vector<gpurenderer::TerrainGrid*> changedGrids;
    // Saved data may be shorter or longer than the map: tiles without a bit stay as they are, and
    // surplus bits are ignored.
    for (int index = 0; index < mask->size() && index / 8 < std::ssize(bits); ++index) {
        // Tile 10 is in byte 1, under 0x80 >> 2, which is 0x20.
        if (!(bits[index / 8] & (0x80 >> index % 8)))
            continue;
        const auto [x, y] = mask->tileAt(index);
        uncover(*mask, x, y);
        if (auto* grid = map.determineGridByCoord(x, y); grid && !contains(changedGrids, grid))
            changedGrids.push_back(grid);
    }
    // Edges wait until all saved ground is uncovered, and the grids are refreshed last, once each,
    // when the mask is final.
    processEdgeTiles();
    for (auto* grid : changedGrids)
        map.refreshGrid(*grid);
}

std::vector<int>* ExplorationManager::getRevealedMap() const {
    auto* map = gpurenderer::World::instance().getMap();
    return map ? map->getTileMaskMap() : nullptr;
}

Point ExplorationManager::getExplorePoint(int x, int y) const {
    const auto* avatar = AvatarManager::instance().getUserAvatar();
    const TilePoint from = avatar ? TilePoint{toInt(avatar->x()), toInt(avatar->y())} : FALLBACK_AVATAR_TILE;
    const int dx = x - from.x;
    const int dy = y - from.y;
    // Steps along the longer axis: from (10, 10) to (14, 12) it tests (10, 10), (11, 10), (12, 11)
    // and (13, 11). The target itself needs no test, being the answer anyway. Equal points give 0
    // steps, so nothing is divided by zero.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int step = 0; step < steps; ++step) {
        const TilePoint tile{from.x + step * dx / steps, from.y + step * dy / steps};
        if (ExploreGrid::instance().isDebugGrid(tile.x, tile.y))
            return Point(tile.x, tile.y);
    }
    return Point(x, y);
}

void ExplorationManager::setPendingExplorePoint(int x, int y) {
    // Whoever wants another goal has to call `clearPendingExplorePoint` first.
    if (_pendingExplorePoint != NOWHERE)
        return;
    Log::info(fmt::format("ExplorationManager::setPendingExplorePoint x: {} y: {}", x, y));
    _pendingExplorePoint = Point(x, y);
}

void ExplorationManager::setForceExplorationSelection(int x, int y) {
    ExploreGrid::instance().setForceExplorationSelection(x, y);
}

bool ExplorationManager::isValidExplorationPoint(int x, int y) const {
    return ExploreGrid::instance().isValidExplorationPoint(x, y);
}

double ExplorationManager::getStampWidth() const {
    return ExploreGrid::instance().getStampWidth();
}

} // namespace mirel::game
