#pragma once

#include "base/Events.h"

namespace mirel::engine {

/// The engine's record of a place that was entered.
struct PlaceDefinition {
    const std::string& id() const { return placeid; }

    std::string mapUrl;
    int width = 0;
    int height = 0;
    int lockAngle = 0;
    std::string description;
    std::string name;
    std::string placeid;
    std::string instanceId;
    bool loadType = false;
    bool readMode = false;
};

/// The places entered during this run. Sends "change" on every entry.
class WorldDefinition : public EventDispatcher {
public:
    /// In the order of first entry.
    const std::vector<PlaceDefinition>& getPlaces() const { return _places; }

    /// An empty record until a place is entered.
    const PlaceDefinition& currentPlace() const { return _currentPlace; }

    void setCurrentPlaceByTag(const std::string& placeId);

private:
    std::vector<PlaceDefinition> _places;
    PlaceDefinition _currentPlace;
};

} // namespace mirel::engine
