#pragma once

#include "base/Tracked.h"
#include "base/Value.h"

#include <string>

namespace mirel::shell {
class ICommandCall;
struct Reply;
} // namespace mirel::shell

namespace mirel::game {

/// Asks the remote game server who staffs a building, and opens the staffing window with the answer. Only
/// the remote server knows staffing, also while the local one runs the rules.
class StaffingService : public Tracked {
public:
    static constexpr const char* SHOW_STAFFING = "player.staffing.show";

    void doShowStaffingRequest(const std::string& objectId, const std::string& staffingUid);

    /// The window text of a reply: the building's id, the staffing type and its occupants, parted by ",".
    static std::string windowText(const std::string& objectId, const std::string& staffingUid,
                                  const Value& result);

private:
    void onShown(shell::ICommandCall& call, const shell::Reply& reply);
};

} // namespace mirel::game
