#pragma once

#include "base/Instances.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// The social window: friends and neighbours, messages, gifts and invitations.
// TODO: all of it.
class SocialModule : public ui::IModule, public Singleton<SocialModule> {
public:
    void setup() override {}
};

} // namespace mirel::game
