#pragma once

#include "base/Events.h"

namespace mirel::game {

/// The staffing text of each building.
class BuildingStaff {
public:
    void setStaffing(std::string_view buildingId, std::string staffing) {
        _staffing.set(buildingId, std::move(staffing));
        events.dispatchEvent(Event::CHANGE);
    }

    /// Null for a building without one.
    const std::string* getStaffing(std::string_view buildingId) const { return _staffing.find(buildingId); }

    EventDispatcher events;

private:
    OrderedMap<std::string> _staffing;
};

} // namespace mirel::game
