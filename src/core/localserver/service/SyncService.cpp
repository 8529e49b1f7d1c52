#include "core/localserver/service/SyncService.h"

#include "core/localserver/service/PlaceService.h"
#include "services/QVETrackingFactory.h"
#include "shell/CommandCallManager.h"

namespace mirel::localserver {

void SyncService::syncPlaces(Callback<void()> done) {
    const auto home = places().readStoredPlace("place1");
    if (!home || !isPlayerLoaded())
        return done();

    const auto onSent = [done] {
        services::QVETrackingFactory::getTracker().logGameAction("serverSync", "complete",
                                                                 "sync.player succeeded");
        done();
    };
    const auto onFailure = [done] {
        services::QVETrackingFactory::getTracker().logError("serverSync", "failure", "sync.player failed");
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
