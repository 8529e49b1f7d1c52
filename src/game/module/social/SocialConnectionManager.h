#pragma once

#include "base/Instances.h"
#include "base/Value.h"

namespace mirel::game {

/// Connects the player to the social networks.
// TODO: the connections.
class SocialConnectionManager : public Singleton<SocialConnectionManager> {
public:
    void publishViral(const std::string& /*viralUid*/, const Value& /*formatData*/ = {}) {}

    bool socialFeaturesEnabled = false;
};

} // namespace mirel::game
