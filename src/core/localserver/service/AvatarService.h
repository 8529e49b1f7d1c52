#pragma once

#include "core/localserver/service/AbstractService.h"

namespace mirel::localserver {

/// The characters of the current place.
class AvatarService : public AbstractService, public Singleton<AvatarService> {
public:
    // TODO: scale the player's own avatar, or create it in a place that lacks it; and the other avatar rules.
    void parseAvatarsForPlace() {}
};

} // namespace mirel::localserver
