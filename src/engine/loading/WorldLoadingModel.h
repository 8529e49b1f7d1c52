#pragma once

#include "engine/EngineEvents.h"
#include "engine/loading/ClientLoadRecord.h"

namespace mirel::engine {

/// Watches one world load: collects the signals that parts of the place are in, in any order, and sends
/// "LOADCOMPLETE" once all are and no preload is open. A load that stalls logs what it waits for.
class WorldLoadingModel : public EventDispatcher {
public:
    void playerIsSet() { _playerIsSet = true; }
    void setMapLoaded();
    void setTilesLoaded() { _tilesLoaded = true; }
    /// All place tags are read; starts the tile art.
    void placeReady();
    void objectsReady() { _allObjectTagsRead = true; }
    void startAssetLoad();
    void attemptProxy() { setStatus("connecting to proxy"); }

    /// Sends "PROGRESSCHANGE". Ignored once the load has completed.
    void setStatus(std::string status);
    const std::string& statusString() const { return _history->loadStatus; }
    std::string getStatusString() const;

    /// The preload requests that were open at the last poll.
    unsigned remaining() const { return _history->itemsRemaining; }
    bool showPercentage() const { return _showPercentage; }
    /// -1 until the asset phase starts.
    int maxPercentage() const;
    /// The share of the conditions of the load that hold, from 0 to 1.
    double progress() const;

    bool allPlaceTagsRead() const { return _allPlaceTagsRead; }
    bool allObjectTagsRead() const { return _allObjectTagsRead; }

private:
    struct Condition {
        std::string_view name;
        bool holds;
    };

    void onCreated() override;

    std::array<Condition, 6> conditions() const;
    void poll();
    void complete();
    void checkPlaceReady();
    void watchForStall();
    void reportStall();
    void onLongLoad();

    bool _allPlaceTagsRead = false;
    bool _allObjectTagsRead = false;
    bool _playerIsSet = false;
    bool _mapLoaded = false;
    bool _tilesLoaded = false;
    bool _showPercentage = false;
    bool _worldLoadInProgress = true;
    GameTime::Handle _updateCallBack;
    GameTime::Handle _noProgressCallBack;
    GameTime::Handle _loadTimeout;
    std::shared_ptr<LoadHistoryObject> _history = std::make_shared<LoadHistoryObject>();
    double _loadStart = platform::Time::uptimeMs();
};

} // namespace mirel::engine
