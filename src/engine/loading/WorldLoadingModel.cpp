/*
 * Gathers six independent signals about one world load and announces the end once they all hold.
 * The setters only raise flags, and `poll` alone decides that the load is over, so the signals may
 * come in any order. Two timers run beside it: one restarts with each status and logs what is
 * missing, the other marks the load record as slow. Both are dropped when `complete` closes the
 * record.
 */
#include "engine/loading/WorldLoadingModel.h"

#include "engine/Command.h"
#include "engine/display/PlaceView.h"
#include "engine/utility/SlashCommandManager.h"
#include "foundation/Log.h"
#include "loading/LoadingQueue.h"

#include <fmt/format.h>

namespace mirel::engine {
namespace {

constexpr Millis FIRST_POLL = 100ms;
// Counted from the last status, not from the start of the load.
constexpr Millis STALLED_AFTER = 22s;
constexpr Millis LONG_LOAD = 60s;

} // namespace

void WorldLoadingModel::onCreated() {
    setStatus("Initializing");
    ClientLoadRecord::instance().newLoadHistory(_history);
    _updateCallBack = GameTime::push({this, &WorldLoadingModel::poll}, FIRST_POLL);
}

void WorldLoadingModel::setMapLoaded() {
    _mapLoaded = true;
    checkPlaceReady();
}

void WorldLoadingModel::placeReady() {
    setStatus("loading");
    _allPlaceTagsRead = true;
    checkPlaceReady();
    Command::instance().placeView().dispatchAllPTilesStarted();
}

void WorldLoadingModel::startAssetLoad() {
    _showPercentage = true;
    setStatus("loading world");
    _loadTimeout = GameTime::reset(_loadTimeout, {this, &WorldLoadingModel::onLongLoad}, LONG_LOAD);
}

void WorldLoadingModel::setStatus(std::string status) {
    if (!_worldLoadInProgress)
        return;
    // Any status counts as a sign of life, even one with the same text as before.
    watchForStall();
    _history->loadStatus = std::move(status);
    dispatchEvent(LoadingScreenEvents::PROGRESS);
}

std::string WorldLoadingModel::getStatusString() const {
    return fmt::format("world load in progress: place ready: {}, O_PLAYER: {}\n", _allPlaceTagsRead,
                       _playerIsSet);
}

int WorldLoadingModel::maxPercentage() const {
    if (!_showPercentage)
        return -1;
    return _allPlaceTagsRead ? 100 : 20;
}

// With three of the six conditions holding this gives 0.5. The cast comes before the division,
// which would otherwise drop the fraction.
double WorldLoadingModel::progress() const {
    const auto all = conditions();
    return static_cast<double>(std::ranges::count_if(all, &Condition::holds)) / all.size();
}

// An open count of 0 proves nothing until the object tags are read, so the preloads hold only
// together with them. Unread object tags therefore hold back two of the six conditions.
std::array<WorldLoadingModel::Condition, 6> WorldLoadingModel::conditions() const {
    return {{
        {"the place tags", _allPlaceTagsRead},
        {"the object tags", _allObjectTagsRead},
        {"the player", _playerIsSet},
        {"the map", _mapLoaded},
        {"the tiles", _tilesLoaded},
        {"the preloads", _allObjectTagsRead && remaining() == 0},
    }};
}

// Refreshes the count that `remaining` returns before it tests the conditions, then queues itself
// again until they all hold.
void WorldLoadingModel::poll() {
    _history->itemsRemaining = loading::LoadingQueue::instance().countPreloadRemaing();
    if (std::ranges::all_of(conditions(), &Condition::holds))
        complete();
    else
        _updateCallBack = GameTime::push({this, &WorldLoadingModel::poll}, 0ms);
}

void WorldLoadingModel::complete() {
    // Cleared first, so that a status set by a listener of the event below can't start the stall
    // timer again.
    _worldLoadInProgress = false;
    GameTime::remove(_noProgressCallBack);
    GameTime::remove(_loadTimeout);

    _history->worldLoadTime = toUint(platform::Time::uptimeMs() - _loadStart);
    _history->loadSucceeded = true;
    // Replaces the asset error that `onLongLoad` leaves when the load took more than a minute but
    // still came in.
    _history->loadStatusCode = WorldLoadingErrors::UNKOWN_ERROR;
    _history->errorDetails.clear();
    dispatchEvent(LoadingScreenEvents::LOADCOMPLETE);
}

// Both `setMapLoaded` and `placeReady` call this, so the command goes out with whichever comes
// second.
void WorldLoadingModel::checkPlaceReady() {
    if (_mapLoaded && _allPlaceTagsRead)
        Command::instance().sendCommand(SlashCommandManager::place_ready());
}

void WorldLoadingModel::watchForStall() {
    _noProgressCallBack =
        GameTime::reset(_noProgressCallBack, {this, &WorldLoadingModel::reportStall}, STALLED_AFTER);
}

void WorldLoadingModel::reportStall() {
    Strings missing;
    for (const auto& [name, holds] : conditions())
        if (!holds)
            missing.emplace_back(name);
    Log::warn("The world load is still waiting for " + join(missing, ", "));
    // Armed again here, so the warning repeats for as long as no status arrives. The load itself
    // goes on.
    watchForStall();
}

void WorldLoadingModel::onLongLoad() {
    _history->loadStatusCode = WorldLoadingErrors::ASSET_ERROR;
}

} // namespace mirel::engine
