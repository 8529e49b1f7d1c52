#pragma once

#include "base/Geometry.h"
#include "base/Instances.h"
#include "base/Value.h"

namespace mirel::game {

class Location;
class QuestDiscoveryType;

/// Sends the explore command, and chooses the discovery that exploring counts towards.
class ExplorationService : public Tracked, public Singleton<ExplorationService> {
public:
    static constexpr const char* EXPLORE_PLACE = "player.place.explore";
    /// Unless the constant of this name says otherwise.
    static constexpr const char* PARTICLE_DISCOVERABLE_REVEAL_UID = "sparkles_p";

    /// Takes the indexes of the revealed tiles, and the tile on which a find is to stand.
    void sendExploreCommand(std::vector<int> tiles, int x, int y);

    void determineCurrentQuestDiscovery();
    bool isQuestDiscoveryAlreadyFound(std::string_view uid) const;

    const Location& currentLocation() const;
    /// What a click finds here when it finds nothing special.
    const QuestDiscoveryType& expansionDiscovery() const;

    /// From the sending of the command until it has succeeded.
    bool PENDING_RESPONSE = false;

private:
    void onExplored(const Value& result, Point tile);
    void createObjects(const Value::List& records);
    bool qualifies(const QuestDiscoveryType& discovery) const;
};

} // namespace mirel::game
