/*
 * Turns requests about a place's ground, avatars and behaviors into calls on the services that
 * carry them out. The commands for avatars and behaviors name their place in the request and set
 * it before they call the service. Exploring and spawning debris set no place themselves.
 */
#include "core/localserver/commands/WorldCommands.h"

#include "core/localserver/service/rules/AvatarService.h"
#include "core/localserver/service/rules/BehaviorService.h"
#include "core/localserver/service/rules/ExplorationService.h"

namespace mirel::localserver {

void PlaceExploreCommand::run() {
    std::vector<double> tiles;
    // The tiles come as one text of decimal indexes: "12,13,40" becomes 12, 13 and 40, in that
    // order.
    for (const std::string& index : split(textArg("changes"), ","))
        tiles.push_back(parseInt(index, 10));
    ExplorationService::instance().explore(textArg("questExploration"), numberArg("x"), numberArg("y"),
                                           std::move(tiles));
}

void SpawnLocationDebris::run() {
    LocationService::instance().spawnDebris(textArg("locations"), numberArg("numOpenTiles"));
}

void PlaceAvatarCommand::run() {
    // Has to come first: the next statement looks the avatar up by its id, which should happen in
    // the place that the request names.
    setPlaceId(arg("placeId"));
    avatars().placeAvatar(avatars().getAvatarObjectById(objectIdArg("avatarId")), numberArg("x"),
                          numberArg("y"));
}

void RemoveAvatarCommand::run() {
    setPlaceId(arg("placeId"));
    avatars().remove(objectIdArg("avatarId"));
}

void SwapBehaviorCommand::run() {
    // The place is set before the service receives the id of an object in it.
    setPlaceId(arg("placeId"));
    BehaviorService::instance().swap(textArg("behaviorId"), objectIdArg("destroyObjId"), numberArg("x"),
                                     numberArg("y"));
}

void AttachBehaviorCommand::run() {
    setPlaceId(arg("placeId"));
    BehaviorService::instance().attach(textArg("behaviorId"), objectIdArg("targetObjId"), numberArg("x"),
                                       numberArg("y"));
}

} // namespace mirel::localserver
