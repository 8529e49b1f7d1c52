/*
 * Handles clicks that reveal ground in the current place, and the debris that the client asks for
 * on open ground. A click is checked and paid for first, then counted towards the place's current
 * discovery, and it ends in that discovery's reward or in the location's expansion reward. Debris
 * and found objects become buildables, which go back in the reply. Progress and found discoveries
 * live in the place and carry over from click to click.
 */
#include "core/localserver/service/rules/ExplorationService.h"

#include "core/localserver/service/InventoryService.h"
#include "core/localserver/service/reward/RewardService.h"
#include "core/localserver/service/rules/BuildableService.h"
#include "foundation/Utilities.h"
#include "model/Model.h"
#include "model/content/Behavior.h"
#include "model/content/Buildable.h"
#include "model/content/Location.h"
#include "model/content/QuestDiscoveryType.h"
#include "platform/Random.h"

#include <cmath>

namespace mirel::localserver {
namespace {

using platform::Random;

/// Records `ifMissing` when the content has no row for the current place.
const game::Location* currentLocation(CommandStatus ifMissing) {
    const std::string placeId = AbstractService::currentPlaceId();
    const auto* location = model::Model::instance().locationCodec().find(placeId);
    if (placeId.empty())
        AbstractService::fail(GameStatus::PLACE_ID_MISSING);
    else if (!location)
        AbstractService::fail(ifMissing, "cant find location model " + placeId);
    return location;
}

} // namespace

void ExplorationService::explore(const std::string& discoveryUid, double x, double y,
                                 std::vector<double> tiles) {
    const auto* discovery = model::Model::instance().questDiscoveryCodec().find(discoveryUid);
    if (discoveryUid.empty())
        return fail(GameStatus::QUEST_EXPLORATION_INVALID, discoveryUid);
    if (!discovery)
        return fail(GameStatus::QUEST_EXPLORATION_MISSING, discoveryUid);
    // The discovery's own requirements are checked before payForClick(), so a click refused here
    // costs nothing.
    if (!inventory().meetsRequirements(discovery->requirements))
        return fail(GameStatus::CONDITION_NOT_FULFILLED, discovery->requirements);
    const auto* location = payForClick();
    if (!location)
        return;

    const std::string current = place().questExploration();
    // The count restarts only when the place has no current discovery, or when that one was found
    // already and another is asked for. With clicksIn 3, the clicks count 1, 2 and 3, and the
    // third one finds it.
    if (current.empty() || (current != discoveryUid && place().questDiscoveriesFound().contains(current))) {
        place().setQuestExploration(discoveryUid);
        place().setQuestExplorationProgress(0);
    }
    place().setQuestExplorationProgress(place().questExplorationProgress() + 1);

    const bool found = place().questExplorationProgress() >= discovery->clicksIn;
    if (found)
        find(*discovery, *location);
    else if (location->expansion)
        rewards().reward(location->expansion->reward);
    if (!isSuccess())
        return;

    // The negated test also drops a NaN, which fails both comparisons. A place of 10 by 8 keeps 0
    // up to but not including 80.
    std::erase_if(tiles,
                  [](double tile) { return !(tile >= 0 && tile < place().width() * place().height()); });
    Value created =
        found && discovery->discoveryObject
            ? Value::list({buildables().createBuildable(discovery->discoveryObject->uid, x, y).toValue()})
            : growDebris(*discovery, tiles);
    if (!tiles.empty())
        place().setNewTilesRevealed(tiles);
    rewards().reward("1*EXP_CLICK");
    reply(Value::map({{"questExploration", place().questExploration()},
                      {"questExplorationProgress", place().questExplorationProgress()},
                      {"buildables", std::move(created)}}));
}

/// The place's row once the click is paid; otherwise null, and the reason is recorded.
const game::Location* ExplorationService::payForClick() {
    const auto* location = currentLocation(GameStatus::QUEST_EXPLORATION_INVALID);
    if (!location)
        return nullptr;
    // The deduction comes last, so a missing cost or an unmet requirement is reported before
    // anything is taken.
    if (location->expansionCost.empty())
        fail(GameStatus::EXPANSION_COST_MISSING, location->uid);
    else if (!inventory().meetsRequirements(location->expansionCost))
        fail(GameStatus::CONDITION_NOT_FULFILLED, location->expansionCost);
    else if (!transactions().deduct(location->expansionCost))
        fail(GameStatus::NOT_ENOUGH_RESOURCES);
    else
        return location;
    return nullptr;
}

void ExplorationService::find(const game::QuestDiscoveryType& discovery, const game::Location& location) {
    // A place's expansion is found again and again; everything else once.
    if (discovery.uid != (location.expansion ? location.expansion->uid : "EXPANSION")) {
        if (place().questDiscoveriesFound().contains(discovery.uid))
            return fail(GameStatus::QUEST_EXPLORATION_INVALID, " We have already found " + discovery.uid);
        place().questDiscoveriesFound().push(discovery.uid);
    }
    rewards().reward(discovery.reward);
    // An empty name makes the next explore() restart the count at 0; until then the place, and the
    // reply to this click, show 1.
    place().setQuestExploration("");
    place().setQuestExplorationProgress(1);
}

Value::List ExplorationService::growDebris(const game::QuestDiscoveryType& discovery,
                                           const std::vector<double>& tiles) {
    Value::List grown;
    for (const double tile : tiles) {
        if (discovery.debris.empty() || !(Random::next() <= discovery.density))
            continue;
        const game::Buildable& type = *discovery.debris[Random::below(std::ssize(discovery.debris))];
        // Tiles are numbered row by row: in a place 10 wide, tile 23 is x 3, y 2.
        const double x = std::fmod(tile, place().width());
        const double y = std::floor(tile / place().width());
        // A footprint must end inside the place: 2 wide at x 9 of 10 would reach 11, so nothing
        // grows there.
        if (x + type.footPrintX() <= place().width() && y + type.footPrintY() <= place().height())
            grown.push_back(buildables().createBuildable(type.uid, x, y).toValue());
    }
    return grown;
}

void LocationService::spawnDebris(const std::string& locations, double numOpenTiles) {
    const auto* location = currentLocation(GameStatus::META_NOT_FOUND);
    if (!location)
        return;
    // The arguments are the most debris that the place may have, an interval, and the kinds.
    const model::Behavior* behavior = location->behavior;
    // The kinds start at the third argument, so with fewer there is nothing to grow. Past this
    // line `kinds` has at least one entry.
    if (!behavior || behavior->arguments.size() < 3)
        return reply(Value::list());

    const Strings kinds(behavior->arguments.begin() + 2, behavior->arguments.end());
    std::vector<double> weights;
    for (const std::string& weight : behavior->parameters)
        weights.push_back(toNumber(weight));
    const double area = place().width() * place().height();
    // The cap shrinks with the open share of the place: a maximum of 20, with 100 of 400 tiles
    // open, gives 20 * 0.25 = 5. The share never exceeds 1, and a place without area uses the full
    // number.
    const int cap =
        toInt(toInt(behavior->arguments[0]) * (area > 0 ? std::min(1.0, numOpenTiles / area) : 1));

    const Strings coordinates = split(locations, "-");
    Value grown = Value::list();
    // A trailing half pair is left out: "3-4-7" gives only the point 3, 4.
    for (int pair = 0; pair < cap && 2 * pair + 1 < std::ssize(coordinates); ++pair) {
        const int drawn = Utilities::normalizeAndRandomizeIndex(weights);
        // An index without a kind, as when there are more weights than kinds, is replaced by a
        // plain draw among the kinds.
        const auto& kind =
            kinds[drawn >= 0 && drawn < std::ssize(kinds) ? drawn : Random::below(std::ssize(kinds))];
        grown.push(buildables()
                       .createBuildable(kind, toInt(coordinates[2 * pair]), toInt(coordinates[2 * pair + 1]))
                       .toValue());
    }
    reply(std::move(grown));
}

} // namespace mirel::localserver
