/*
 * Finds or adds the record of a place, then makes it current and announces it.
 */
#include "engine/place/WorldDefinition.h"

namespace mirel::engine {

void WorldDefinition::setCurrentPlaceByTag(const std::string& placeId) {
    auto place = std::ranges::find(_places, placeId, &PlaceDefinition::placeid);
    if (place == _places.end()) {
        // Adding may move the vector's storage, so the returned iterator replaces the old one.
        place = _places.emplace(place);
        place->placeid = placeId;
        place->instanceId = "0";
    }
    _currentPlace = *place;
    dispatchEvent(Event::CHANGE);
}

} // namespace mirel::engine
