/*
 * Sends the request for new debris and creates the objects that come back, provided the player is
 * still in the place they were made for.
 */
#include "game/module/locations/LocationService.h"

#include "core/CommandCallManager.h"
#include "iso/world/GameObjectFactory.h"
#include "model/Model.h"
#include "model/player/PlaceModel.h"

namespace mirel::game {

void LocationService::spawnObject(const std::string& placeId, const std::string& locations,
                                  int numOpenTiles) {
    // The reply comes after this method has returned, so the lambda holds its own copy of the
    // place's id. Each record in the reply becomes one object.
    const auto showDebris = [placeId](const shell::Reply& reply) {
        // A player who has moved on finds it on the next visit.
        if (placeId != model::Model::instance().placeModel().currentPlace())
            return;
        for (const auto& record : reply.result.items())
            iso::GameObjectFactory::instance().createObject(record);
    };
    shell::playerCommand(SPAWN_ACTION)
        ->param("placeId", placeId)
        .param("locations", locations)
        .param("numOpenTiles", numOpenTiles)
        .onSuccess(this, showDebris)
        .call();
}

} // namespace mirel::game
