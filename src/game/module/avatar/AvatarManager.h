#pragma once

#include "base/Callback.h"
#include "base/Instances.h"
#include "iso/pathfinding/PathNode.h"
#include "platform/Time.h"

#include <string>
#include <vector>

namespace mirel::game {

class AvatarObject;
class IQueueAction;

/// The characters of the current place, and the way to move them, animate them and give them work.
///
/// "ID" is a world object's id, and "UID" that of its row in "Avatars". An empty uid stands for everybody.
class AvatarManager : public Tracked, public Singleton<AvatarManager> {
public:
    using Arrival = Callback<void(AvatarObject&)>;

    static constexpr Millis SCALE_TIME{1000};

    /// The player's avatar goes to the place's start tile. Another that has no tile yet is put near it.
    void registerAvatar(AvatarObject& avatar, bool isUserAvatar);
    void unregisterAvatar(const AvatarObject& avatar);
    /// Takes the avatar out of the place as well.
    void spliceAvatar(std::string_view objectId);
    void removeAllAvatars();

    const std::vector<AvatarObject*>& getAllAvatars() const { return _avatars; }
    AvatarObject* getAvatarByID(std::string_view objectId) const;
    AvatarObject* getAvatarByUID(std::string_view uid) const;
    std::vector<AvatarObject*> getAvatarsByUID(std::string_view uid) const;
    AvatarObject* getUserAvatar() const { return _userAvatar; }
    AvatarObject* getFreeWorker() const;
    bool isAvatarFree(const AvatarObject& avatar) const;
    void setAvatarStateByID(std::string_view objectId, std::string_view state);

    /// Answers whether it is on its way. It keeps its walking animation unless `onArrival` plays another.
    bool moveAvatarToPoint(AvatarObject& avatar, double x, double y, Arrival onArrival = {},
                           bool forcePath = false);
    void moveAvatarAlongPath(AvatarObject& avatar, iso::Path path, Arrival onArrival = {});
    void avatarLookAtPoint(AvatarObject& avatar, double x, double y);
    /// Ends the wandering of any avatar but the player's.
    void cancelAvatarPathing(AvatarObject& avatar);

    void playAnimationByUID(std::string_view animation, std::string_view uid);
    /// Nobody sets out on a walk while the change lasts.
    void scaleAvatar(std::string_view uid, double scale);
    /// The controls are locked until the camera has arrived.
    void panToAvatar(std::string_view uid, Millis duration, Callback<> onFinished = {});

    /// Refuses an id that is queued already.
    bool queueNewAction(AvatarObject& avatar, std::shared_ptr<IQueueAction> action,
                        const std::string& entryId = {});
    /// Starts the action at the front of the queue.
    void handleQueueAction(AvatarObject& avatar);
    /// Drops the action at the front of the queue, as done.
    void removeQueueAction(AvatarObject& avatar);
    /// Calls every queued action off. Takes null too.
    void clearQueue(AvatarObject* avatar);
    int getQueueLength(const AvatarObject& avatar) const;
    bool isInQueue(const AvatarObject& avatar, std::string_view entryId) const;
    /// Whether as many buildings are queued as "AVATAR_QUEUE_MAX" allows.
    bool getIsQueueMaxUniqueItems(const AvatarObject& avatar) const;

private:
    std::vector<AvatarObject*> matching(std::string_view uid) const;
    void placePending();
    void placeNearUser(AvatarObject& avatar, int mapWidth, int mapHeight);

    std::vector<AvatarObject*> _avatars;
    std::vector<AvatarObject*> _pendingPlacement;
    AvatarObject* _userAvatar = nullptr;
    bool _walkingBlocked = false;
};

} // namespace mirel::game
