/*
 * Sends a stamp of revealed tiles as a player command, applies the reply, and chooses the
 * discovery that exploring counts towards. The quest state it reads and writes lives in
 * `ExplorationManager`. `onExplored` creates the objects of the reply, takes over the quest and
 * its progress, and has a new discovery chosen when the reply names none.
 */
#include "game/module/exploration/ExplorationService.h"

#include "core/CommandCallManager.h"
#include "foundation/Log.h"
#include "game/module/exploration/ExplorationManager.h"
#include "game/module/exploration/RevealMask.h"
#include "game/module/flyText/FlyTextModule.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "iso/PlayMode.h"
#include "iso/world/ExploreGrid.h"
#include "iso/world/GameObjectFactory.h"
#include "iso/world/TagGenerator.h"
#include "model/Model.h"
#include "model/content/Buildable.h"
#include "model/content/Location.h"
#include "model/content/QuestDiscoveryType.h"
#include "model/player/InventoryChecker.h"
#include "model/player/PlaceModel.h"
#include "shell/FrontController.h"

#include <fmt/format.h>

namespace mirel::game {

using model::Model;

namespace {

// Stands in for a location without an expansion of its own. It always counts as found, so it is
// never chosen as a quest.
constexpr std::string_view FALLBACK_EXPANSION = "EXPANSION";

} // namespace

const Location& ExplorationService::currentLocation() const {
    return Model::instance().locationCodec().getLocation(Model::instance().placeModel().currentPlace());
}

const QuestDiscoveryType& ExplorationService::expansionDiscovery() const {
    const auto* own = currentLocation().expansion;
    return own ? *own : Model::instance().questDiscoveryCodec().getQuestDiscoveryType(FALLBACK_EXPANSION);
}

void ExplorationService::sendExploreCommand(std::vector<int> tiles, int x, int y) {
    if (const auto mask = RevealMask::current()) {
        // Groups the tiles by style; being stable, the sort keeps tiles of one style in the order
        // in which they were revealed.
        std::ranges::stable_sort(tiles, {}, [&](int index) {
            const TilePoint tile = mask->tileAt(index);
            return tileStyleAt(tile.x, tile.y);
        });
    }
    // Raised before the call, so that a reply can only lower it afterwards.
    PENDING_RESPONSE = true;
    shell::playerCommand(EXPLORE_PLACE)
        ->param("placeId", currentLocation().uid)
        .param("x", x)
        .param("y", y)
        .param("questExploration", ExplorationManager::instance().questExploration)
        .param("changes", fmt::format("{}", fmt::join(tiles, ",")))
        .setObjectPosition(x, y)
        .onSuccess(this, [this, x, y](const shell::Reply& reply) { onExplored(reply.result, Point(x, y)); })
        .call();
}

void ExplorationService::onExplored(const Value& result, Point tile) {
    PENDING_RESPONSE = false;
    iso::ExploreGrid::instance().removeSelection(true);
    const Point screen = gpurenderer::CoordinateConvertor::convertFromTileToScreen(tile);
    FlyTextModule::instance().spawnCostTextFromLocation(
        &Model::instance().placeModel().getExplorationItemForCurPlace(), 1, screen.x, screen.y);

    auto& exploration = ExplorationManager::instance();
    // A null result creates nothing and leaves the quest and its progress as they were.
    if (!result.isNull()) {
        // Has to come before the quest is overwritten: `createObjects` looks up the find by the
        // discovery that was sought until now.
        createObjects(result["buildables"].items());
        exploration.questExploration = result["questExploration"].toText();
        exploration.questExplorationProgress = result["questExplorationProgress"].toInt();
    }
    if (exploration.questExploration.empty())
        determineCurrentQuestDiscovery();
}

/// A find sparkles, and ends explore mode so that it can be seen and used.
void ExplorationService::createObjects(const Value::List& records) {
    const auto* sought =
        Model::instance().questDiscoveryCodec().find(ExplorationManager::instance().questExploration);
    // Without a discovery object nothing counts as a find, though every record is still created.
    const Buildable* find = sought ? sought->discoveryObject : nullptr;
    const auto* particles = Model::instance().constantCodec().find("PARTICLE_DISCOVERABLE_REVEAL_UID");

    bool isFound = false;
    for (const Value& record : records) {
        iso::GameObjectFactory::instance().createObject(record);
        if (!find || record["buildableUID"].toText() != find->uid)
            continue;
        isFound = true;
        iso::TagGenerator::instance().addEmitters(
            record["uid"].toText(), particles ? particles->string : PARTICLE_DISCOVERABLE_REVEAL_UID,
            "discoverable", true, false, 1000);
    }
    // The mode changes once, after all the records have become objects.
    if (isFound)
        shell::FrontController::instance().setPlayMode(iso::PlayMode::PLAY);
}

bool ExplorationService::isQuestDiscoveryAlreadyFound(std::string_view uid) const {
    return uid == FALLBACK_EXPANSION || contains(ExplorationManager::instance().questDiscoveriesFound, uid);
}

bool ExplorationService::qualifies(const QuestDiscoveryType& discovery) const {
    const auto& places = Model::instance().placeModel();
    // A discovery without a location belongs to the home place.
    const std::string& place = discovery.location ? discovery.location->uid : places.homePlace();
    // The inventory check answers with what is missing, so any answer rules the discovery out.
    if (place != places.currentPlace() || isQuestDiscoveryAlreadyFound(discovery.uid) ||
        model::InventoryChecker::instance().checkHasInventoryList(discovery.requirements))
        return false;
    if (discovery.terraformTo.empty()) {
        Log::error("ExplorationService::determineCurrentQuestDiscovery:failed to find terraform for " +
                   discovery.uid);
        return false;
    }
    // Compares identity, not uid: the location's own expansion is the ground state of exploring,
    // not a quest to seek.
    return &discovery != &expansionDiscovery();
}

void ExplorationService::determineCurrentQuestDiscovery() {
    const QuestDiscoveryType* first = nullptr;
    for (const auto* discovery : Model::instance().questDiscoveryCodec().getAllQuestDiscoveryTypes())
        if (qualifies(*discovery) && (!first || discovery->sortOrder < first->sortOrder))
            first = discovery;

    auto& exploration = ExplorationManager::instance();
    // Choosing the same discovery again must not throw away the clicks made so far.
    if (first && first->uid == exploration.questExploration)
        return;
    // When nothing qualifies, exploring falls back to plain expansion, with the progress at 0.
    exploration.questExploration = (first ? *first : expansionDiscovery()).uid;
    exploration.questExplorationProgress = 0;
}

} // namespace mirel::game
