/*
 * Keeps the avatars of the current place, finds a spot for those that come without one, and passes
 * on orders to walk, turn, animate, scale and queue actions. An order to walk goes from the path
 * finder to the path walker, which calls back on arrival. The lists hold plain pointers, so an
 * avatar has to be unregistered before it is destroyed. Placing others needs both the user's
 * avatar and a map that knows its size, whichever comes last. While avatars are being scaled, a
 * shared flag refuses new walks to a point and turns.
 */
#include "game/module/avatar/AvatarManager.h"

#include "core/CommandCallManager.h"
#include "engine/Command.h"
#include "engine/place/SPlace.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/avatar/AvatarBehaviors.h"
#include "game/module/avatar/AvatarObject.h"
#include "game/module/avatar/Queue.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "hud/HUD.h"
#include "iso/pathfinding/PathFinder.h"
#include "iso/pathfinding/PathWalker.h"
#include "model/Model.h"
#include "model/content/Location.h"
#include "model/player/PlaceModel.h"
#include "platform/Random.h"

namespace mirel::game {

namespace {

constexpr int DEFAULT_SPAWN_RADIUS = 3;
constexpr int NO_QUEUE_LIMIT = -1;
constexpr Millis SETTLING_TIME{200};

int wholeConstant(std::string_view uid, int fallback) {
    return toInt(model::Model::instance().constantCodec().numberOr(uid, fallback));
}

const std::string& currentPlaceId() {
    return model::Model::instance().placeModel().currentPlace();
}

/// A column or row within the radius of `centre`, and another than that where there is room.
int lineNear(double centre, int radius, int mapSide) {
    // Clipped to the map: with centre 1, radius 3 and 50 lines, the range is 0 to 4 instead of -2
    // to 4.
    const int first = toInt(std::max(0.0, centre - radius));
    const int last = toInt(std::min(mapSide - 1.0, centre + radius));
    // No choice is left, as with a radius of 0, so the result may be the centre itself.
    if (first >= last)
        return first;
    // Draws from one line fewer than there are, then steps over the centre. For 7 to 13 around 10
    // the draw gives 7 to 12; 7, 8 and 9 stay, while 10, 11 and 12 become 11, 12 and 13.
    const int drawn = first + platform::Random::below(last - first);
    return drawn < toInt(centre) ? drawn : drawn + 1;
}

iso::PathWalker::FinishCallback asFinishCallback(AvatarObject& avatar, AvatarManager::Arrival onArrival) {
    // Tested before the wrapping, because the lambda would hide that there is nothing to call.
    if (!onArrival)
        return {};
    return {&avatar, [&avatar, onArrival = std::move(onArrival)] { onArrival(avatar); }};
}

void playGait(AvatarObject& avatar) {
    avatar.playAnimation(avatar.useRunSpeed ? AvatarObject::ANIM_RUN : AvatarObject::ANIM_WALK);
}

} // namespace

void AvatarManager::registerAvatar(AvatarObject& avatar, bool isUserAvatar) {
    _avatars.push_back(&avatar);
    if (isUserAvatar) {
        _userAvatar = &avatar;
        const auto& place = model::Model::instance().locationCodec().getLocation(currentPlaceId());
        // The user's avatar starts where the place's camera does, whatever position it came with.
        avatar.moveTo(place.cameraX, place.cameraY);
    } else if (avatar.x() == -1 || avatar.y() == -1) {
        // A coordinate of -1 stands for no position yet; an avatar that has both keeps its spot.
        _pendingPlacement.push_back(&avatar);
    }
    // Called for each newcomer, since the user's avatar may be the one that those before it waited
    // for.
    placePending();
}

void AvatarManager::placePending() {
    auto* map = gpurenderer::World::instance().getMap();
    if (!map)
        return;
    // The map is there but has no size yet, so this method runs again when it completes. With no
    // map at all, the avatars wait for the next registration.
    if (map->mapWidth() == 0 || map->mapHeight() == 0)
        return map->events().addEventListener(Event::COMPLETE, this, &AvatarManager::placePending);

    map->events().removeEventListener(Event::COMPLETE, this, &AvatarManager::placePending);
    // Without the user's avatar there is nothing to place them near, so the list stays as it is.
    while (_userAvatar && !_pendingPlacement.empty()) {
        AvatarObject& avatar = *_pendingPlacement.back();
        _pendingPlacement.pop_back();
        placeNearUser(avatar, map->mapWidth(), map->mapHeight());
    }
}

void AvatarManager::placeNearUser(AvatarObject& avatar, int mapWidth, int mapHeight) {
    const int radius = wholeConstant("NPC_SPAWN_RADIUS", DEFAULT_SPAWN_RADIUS);
    // Column and row each avoid the user's own where there is room, so the two do not share a
    // tile.
    const int x = lineNear(_userAvatar->x(), radius, mapWidth);
    const int y = lineNear(_userAvatar->y(), radius, mapHeight);
    avatar.moveTo(x, y);
    // Set only when still missing, since wandering takes its range around this point.
    if (avatar.spawnPoint == Point(-1, -1))
        avatar.spawnPoint = Point(x, y);

    shell::playerCommand("player.place.avatar.place")
        ->param("placeId", currentPlaceId())
        .param("avatarId", avatar.objectId())
        .param("x", x)
        .param("y", y)
        .claimFailure()
        .call();
}

// Clears the avatar from each place where the manager keeps a pointer to it. The object itself
// stays in the scene; `spliceAvatar` removes that as well.
void AvatarManager::unregisterAvatar(const AvatarObject& avatar) {
    std::erase(_avatars, &avatar);
    std::erase(_pendingPlacement, &avatar);
    if (_userAvatar == &avatar)
        _userAvatar = nullptr;
}

void AvatarManager::spliceAvatar(std::string_view objectId) {
    if (const AvatarObject* avatar = getAvatarByID(objectId)) {
        // Done first, so that no list still points to the object when the place removes it.
        unregisterAvatar(*avatar);
        engine::Command::instance().sPlace().removeGOB(objectId);
    }
}

// Only forgets the avatars; their objects are not removed from the place here.
void AvatarManager::removeAllAvatars() {
    _avatars.clear();
    _pendingPlacement.clear();
    _userAvatar = nullptr;
}

AvatarObject* AvatarManager::getAvatarByID(std::string_view objectId) const {
    const auto found = std::ranges::find(_avatars, objectId, &AvatarObject::objectId);
    return found == _avatars.end() ? nullptr : *found;
}

// Several avatars may share a uid; the one registered first is returned, and null when there is
// none.
AvatarObject* AvatarManager::getAvatarByUID(std::string_view uid) const {
    const auto found = std::ranges::find(_avatars, uid, &AvatarObject::objectUID);
    return found == _avatars.end() ? nullptr : *found;
}

std::vector<AvatarObject*> AvatarManager::getAvatarsByUID(std::string_view uid) const {
    // Works on a copy, so a caller can go through the result while avatars come and go in the
    // manager's own list.
    auto avatars = _avatars;
    std::erase_if(avatars, [&](const AvatarObject* avatar) { return avatar->objectUID() != uid; });
    return avatars;
}

// An empty uid stands for all avatars, the user's included.
std::vector<AvatarObject*> AvatarManager::matching(std::string_view uid) const {
    return uid.empty() ? _avatars : getAvatarsByUID(uid);
}

// The user's own avatar is never lent out as a worker. Among the others the first one registered
// wins; null means that all are busy.
AvatarObject* AvatarManager::getFreeWorker() const {
    const auto found = std::ranges::find_if(
        _avatars, [&](const AvatarObject* avatar) { return avatar != _userAvatar && isAvatarFree(*avatar); });
    return found == _avatars.end() ? nullptr : *found;
}

// A follower counts as free, since following may be broken off for work.
bool AvatarManager::isAvatarFree(const AvatarObject& avatar) const {
    return avatar.avatarState() == AvatarObject::STATE_FREE ||
           avatar.avatarState() == AvatarObject::STATE_FOLLOW;
}

void AvatarManager::setAvatarStateByID(std::string_view objectId, std::string_view state) {
    if (AvatarObject* avatar = getAvatarByID(objectId))
        avatar->setAvatarState(state);
}

// True means that the avatar is on its way or has a path without steps. On false, when walking is
// blocked or no path exists, `onArrival` is not called.
bool AvatarManager::moveAvatarToPoint(AvatarObject& avatar, double x, double y, Arrival onArrival,
                                      bool forcePath) {
    if (_walkingBlocked)
        return false;

    auto& walker = iso::PathWalker::instance();
    if (walker.isObjectWalkingTo(avatar, toInt(x), toInt(y))) {
        // The walk may have been called off earlier in this frame, along with its animation.
        walker.keepWalking(avatar, asFinishCallback(avatar, std::move(onArrival)));
        playGait(avatar);
        return true;
    }

    auto path = iso::PathFinder::instance().getPath(avatar.x(), avatar.y(), x, y, forcePath);
    if (path)
        moveAvatarAlongPath(avatar, std::move(*path), std::move(onArrival));
    // Still true after the steps were moved out, because that empties the path and not the
    // optional.
    return path.has_value();
}

void AvatarManager::moveAvatarAlongPath(AvatarObject& avatar, iso::Path path, Arrival onArrival) {
    // The front of a path is its destination. It has to be read before the path is moved into the
    // walker.
    const auto destination = path.empty() ? std::nullopt : std::optional(path.front().aim());
    iso::PathWalker::instance().walkPath(std::move(path), avatar,
                                         asFinishCallback(avatar, std::move(onArrival)), true);
    // The walker has been given the empty path and its callback, but with nowhere to go the avatar
    // keeps its facing and animation.
    if (!destination)
        return;
    avatarLookAtPoint(avatar, destination->x, destination->y);
    playGait(avatar);
}

void AvatarManager::avatarLookAtPoint(AvatarObject& avatar, double x, double y) {
    if (_walkingBlocked)
        return;
    // The caller gives tiles, while the avatar turns by world pixels.
    const Point pixels = gpurenderer::CoordinateConvertor::convertFromTileToWorldPixels({x, y});
    avatar.lookAtPoint(pixels.x, pixels.y);
}

// Only wandering is stopped. The behaviour's timer runs on, so the avatar may wander off again at
// its next change.
void AvatarManager::cancelAvatarPathing(AvatarObject& avatar) {
    if (&avatar != _userAvatar && avatar.behaviorHandler())
        avatar.behaviorHandler()->endWanderBehavior();
}

void AvatarManager::playAnimationByUID(std::string_view animation, std::string_view uid) {
    for (AvatarObject* avatar : matching(uid))
        avatar->playAnimation(animation);
}

void AvatarManager::scaleAvatar(std::string_view uid, double scale) {
    const auto avatars = matching(uid);
    if (avatars.empty())
        return;
    for (AvatarObject* avatar : avatars)
        avatar->scaleObject(scale, scale, SCALE_TIME);
    // Holds for all avatars, not just the scaled ones, and is lifted 200 ms after the scaling
    // time.
    _walkingBlocked = true;
    Clock::schedule({this, [this] { _walkingBlocked = false; }}, SCALE_TIME + SETTLING_TIME);
}

void AvatarManager::panToAvatar(std::string_view uid, Millis duration, Callback<> onFinished) {
    const auto avatars = matching(uid);
    // Nobody to show: the caller goes on at once, and the controls are never locked.
    if (avatars.empty())
        return onFinished();

    AvatarObject& avatar = *avatars.front();
    // The camera is sent to coordinates read once, so an avatar that wandered on would leave the
    // spot before the pan ends.
    cancelAvatarPathing(avatar);
    if (auto* guided = hud::HUD::instance().guided())
        guided->lockControls();
    const auto onArrival = [onFinished = std::move(onFinished)] {
        // Asked for again rather than kept through the pan. Unlocking comes before `onFinished`,
        // which may then lock the controls anew.
        if (auto* guided = hud::HUD::instance().guided())
            guided->unlockControls();
        onFinished();
    };
    gpurenderer::World::instance().camera().moveLerp(avatar.x(), avatar.y(), toInt(duration.count()),
                                                     {this, onArrival});
}

bool AvatarManager::queueNewAction(AvatarObject& avatar, std::shared_ptr<IQueueAction> action,
                                   const std::string& entryId) {
    // An entry id can wait only once in an avatar's queue; a second action under it is refused.
    if (isInQueue(avatar, entryId))
        return false;
    if (Queue* queue = avatar.actionQueue())
        queue->add(std::move(action), entryId);
    return true;
}

// Runs the action at the head but leaves it in the queue; `removeQueueAction` takes it off. The
// length check also covers an avatar without a queue.
void AvatarManager::handleQueueAction(AvatarObject& avatar) {
    if (getQueueLength(avatar) > 0)
        avatar.actionQueue()->peek()->data->handleAction();
}

void AvatarManager::removeQueueAction(AvatarObject& avatar) {
    if (Queue* queue = avatar.actionQueue())
        queue->remove();
}

void AvatarManager::clearQueue(AvatarObject* avatar) {
    // With nothing queued the state is left alone, so an avatar that is busy for another reason is
    // not set free.
    if (!avatar || getQueueLength(*avatar) == 0)
        return;
    avatar->actionQueue()->clear();
    avatar->setAvatarState(AvatarObject::STATE_FREE);
}

int AvatarManager::getQueueLength(const AvatarObject& avatar) const {
    return avatar.actionQueue() ? avatar.actionQueue()->length() : 0;
}

bool AvatarManager::isInQueue(const AvatarObject& avatar, std::string_view entryId) const {
    return avatar.actionQueue() && avatar.actionQueue()->isInQueue(entryId);
}

bool AvatarManager::getIsQueueMaxUniqueItems(const AvatarObject& avatar) const {
    const int limit = wholeConstant("AVATAR_QUEUE_MAX", NO_QUEUE_LIMIT);
    const int queued = avatar.actionQueue() ? avatar.actionQueue()->maxNumUniqueItems() : 0;
    // With a limit of 3, two unique items leave room and three do not. A limit of -1, also the
    // default, means none, while 0 makes every queue full.
    return limit != NO_QUEUE_LIMIT && queued >= limit;
}

} // namespace mirel::game
