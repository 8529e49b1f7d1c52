/*
 * Sends the player and the stored home place to the remote server as two JSON texts in one call,
 * and runs the caller's continuation however the call ends.
 */
#include "core/localserver/service/SyncService.h"

#include "core/localserver/service/PlaceService.h"
#include "foundation/ICommandCall.h"
#include "foundation/Upward.h"

namespace mirel::localserver {

void SyncService::syncPlaces(Callback<void()> done) {
    const auto home = places().readStoredPlace("place1");
    if (!home || !isPlayerLoaded())
        return done();

    const auto onSent = [done] {
        Upward::logGameAction("serverSync", "complete", "sync.player succeeded");
        done();
    };
    // A failed sync is logged and goes no further: `done` runs here too, so the caller carries on
    // as after a success.
    const auto onFailure = [done] {
        Upward::logError("serverSync", "failure", "sync.player failed");
        done();
        return false;
    };
    shell::playerCommand(shell::ServerApiCall::remote("sync.player"))
        ->param("playerJson", toJson(player().toJSON()))
        .param("place1Json", toJson(home->toJSON()))
        .onSuccess(this, onSent)
        .onFailure(this, onFailure)
        .call();
}

} // namespace mirel::localserver
