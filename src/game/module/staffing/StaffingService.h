#pragma once

#include "base/Tracked.h"

#include <string>

namespace mirel::game {

/// Sends the commands that staff a building.
class StaffingService : public Tracked {
public:
    /// Only the remote server knows staffing. With the local one this logs an error, and nothing changes.
    void doShowStaffingRequest(const std::string& objectId, const std::string& staffingUid);
};

} // namespace mirel::game
