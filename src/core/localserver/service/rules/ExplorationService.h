#pragma once

#include "base/Instances.h"
#include "core/localserver/service/AbstractService.h"

namespace mirel::game {
class Location;
class QuestDiscoveryType;
} // namespace mirel::game

namespace mirel::localserver {

/// Reveals ground for a price. Every click also brings the place's current discovery nearer.
class ExplorationService : public AbstractService, public Singleton<ExplorationService> {
public:
    /// `tiles` are the indexes that the click reveals; those outside the place are skipped.
    void explore(const std::string& discoveryUid, double x, double y, std::vector<double> tiles);

private:
    const game::Location* payForClick();
    void find(const game::QuestDiscoveryType& discovery, const game::Location& location);
    Value::List growDebris(const game::QuestDiscoveryType& discovery, const std::vector<double>& tiles);
};

/// Lets debris grow on open ground. The client chooses when and where; the kinds are drawn here.
class LocationService : public AbstractService, public Singleton<LocationService> {
public:
    /// `locations` is "x-y-x-y-...". The more of the place is open, the more may grow at once.
    void spawnDebris(const std::string& locations, double numOpenTiles);
};

} // namespace mirel::localserver
