#pragma once

#include "base/Instances.h"
#include "core/localserver/service/AbstractService.h"

namespace mirel::localserver {

/// The characters of the current place. The player's own is remembered, and follows into every place.
class AvatarService : public AbstractService, public Singleton<AvatarService> {
public:
    /// Null for a uid that the content lacks.
    PlayerAvatarModel* createAvatar(const std::string& avatarUid);
    void placeAvatar(PlayerAvatarModel* avatar, double x, double y);
    void scaleAvatar(const std::string& avatarUid, double scale);

    /// Succeeds also when there is no such avatar.
    void remove(ObjectId id);

    /// Null when there is none, or no place.
    PlayerAvatarModel* getAvatarObjectByUID(const std::string& avatarUid) const;
    PlayerAvatarModel* getAvatarObjectById(ObjectId id) const;

    /// Gives the player's own avatar its scale for this place, or creates it in a place that lacks it.
    void parseAvatarsForPlace();
};

} // namespace mirel::localserver
