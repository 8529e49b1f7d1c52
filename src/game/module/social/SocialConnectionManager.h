#pragma once

#include "base/Instances.h"

namespace mirel::game {

/// Connects the player to the social networks.
// TODO: the connections.
class SocialConnectionManager : public Singleton<SocialConnectionManager> {
public:
    bool socialFeaturesEnabled = false;
};

} // namespace mirel::game
