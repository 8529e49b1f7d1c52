/*
 * Switches between home and a neighbour's world and stores named texts; all changes restart one
 * shared timer.
 */
#include "model/player/WorldModel.h"

namespace mirel::iso {

void WorldModel::visitNeighbor(std::string neighborId) {
    _isVisiting = true;
    _visitingID = std::move(neighborId);
    dispatchEvent(VISIT);
    ready = true;
    _changeTimer.reset();
}

void WorldModel::comeHome() {
    _isVisiting = false;
    // Read before the id is cleared: coming home without a visit leaves the flag as it was.
    _hasReturnedFromVisit |= !_visitingID.empty();
    _visitingID.clear();
    ready = true;
    _changeTimer.reset();
}

void WorldModel::setString(std::string_view key, std::string_view value) {
    _strings[key] = value;
    _changeTimer.reset();
}

std::string WorldModel::getString(std::string_view key) const {
    const auto* value = _strings.find(key);
    return value ? *value : std::string();
}

} // namespace mirel::iso
