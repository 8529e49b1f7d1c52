/*
 * Fetches the staffing of a building from the server and passes it to the HUD as one line of text.
 * The request carries the ids of the building and of the staffing type; onShown() takes both back
 * from the call, so the service keeps no state of its own between request and reply.
 */
#include "game/module/staffing/StaffingService.h"

#include "core/CommandCallManager.h"
#include "foundation/Log.h"
#include "foundation/ServerApiCall.h"
#include "hud/HUD.h"
#include "iso/world/BuildableObject.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"

#include <fmt/format.h>

namespace mirel::game {

void StaffingService::doShowStaffingRequest(const std::string& objectId, const std::string& staffingUid) {
    const auto* building = iso::BuildableObject::find(objectId);
    if (!building)
        return;

    // A server without staffing refuses: the building then waits as it is, and nothing desyncs.
    const auto refused = [objectId](const shell::Reply& reply) {
        Log::error(fmt::format("Cannot staff {}: status {}", objectId, reply.status));
        return true;
    };
    shell::playerCommand(vexlin::ServerApiCall::remote(SHOW_STAFFING))
        ->param("scalar", staffingUid)
        .param("objectId", objectId)
        .setObjectId(objectId)
        .setObjectPosition(building->x(), building->y())
        .onSuccess(this, &StaffingService::onShown)
        .onFailure(this, refused)
        .call();
}

void StaffingService::onShown(shell::ICommandCall& call, const shell::Reply& reply) {
    const Value& inner = reply.result["result"];
    // A reply without a map inside opens no window.
    if (!inner.isMap())
        return;
    const std::string staffingUid = call.asObject()["args"]["scalar"].toText();
    model::Model::instance().staffingCodec().getStaffingType(staffingUid);
    hud::HUD::instance().showStaff(windowText(call.objectId(), staffingUid, inner));
}

// Looks through "pending" before "full" and takes the first entry with the building's id. With id
// "b7", type "t1" and staff "NPC0" and "55", the text is "b7,t1,NPC0 55"; a building in neither
// list gives "b7,t1,", whose last part is empty.
std::string StaffingService::windowText(const std::string& objectId, const std::string& staffingUid,
                                        const Value& result) {
    for (const char* collection : {"pending", "full"}) {
        for (const auto& entry : result[collection].items()) {
            if (entry["_id"].toText() == objectId)
                return fmt::format("{},{},{}", objectId, staffingUid, join(entry["staff"].toStrings(), " "));
        }
    }
    return fmt::format("{},{},", objectId, staffingUid);
}

} // namespace mirel::game
