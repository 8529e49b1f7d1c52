#pragma once

#include "base/Instances.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// The social window: friends and neighbours, messages, gifts and invitations.
// TODO: the window.
class SocialModule : public ui::IModule, public Singleton<SocialModule> {
public:
    /// Also asks the host page, where there is one, for the players who are the player's allies.
    void setup() override;
};

} // namespace mirel::game
