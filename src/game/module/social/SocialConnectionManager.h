#pragma once

#include "base/Instances.h"
#include "base/Value.h"

namespace mirel::game {

/// Connects the player to the social networks.
// TODO: the connections.
class SocialConnectionManager : public Singleton<SocialConnectionManager> {
public:
    void publishViral(const std::string& /*viralUid*/, const Value& /*formatData*/ = {}) {}

    /// Opens that notice above all windows, if the content has it.
    void showPopup(const std::string& noticeUid);

    bool socialFeaturesEnabled = false;
};

} // namespace mirel::game
