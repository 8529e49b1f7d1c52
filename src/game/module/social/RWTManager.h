#pragma once

#include "base/Instances.h"

#include <string>

namespace mirel::game {

/// The bridge to the social network of the host web page.
// TODO: all of it.
class RWTManager : public Singleton<RWTManager> {
public:
    void sendGiftRequest(const std::string& /*itemUid*/) {}
    void requestFriends(const std::string& /*request*/, const std::string& /*fields*/) {}
};

} // namespace mirel::game
