#include "game/module/staffing/StaffingService.h"

#include "foundation/Log.h"
#include "iso/world/BuildableObject.h"
#include "shell/CommandCallManager.h"

namespace mirel::game {

void StaffingService::doShowStaffingRequest(const std::string& objectId, const std::string& staffingUid) {
    const auto* building = iso::BuildableObject::find(objectId);
    if (!building)
        return;

    try {
        // TODO: open the staffing window from the reply.
        shell::playerCommand("player.staffing.show")
            ->param("scalar", staffingUid)
            .param("objectId", objectId)
            .setObjectId(objectId)
            .setObjectPosition(building->x(), building->y())
            .call();
    } catch (const std::exception& unknownAction) {
        Log::error("Cannot staff " + objectId + ": " + unknownAction.what());
    }
}

} // namespace mirel::game
