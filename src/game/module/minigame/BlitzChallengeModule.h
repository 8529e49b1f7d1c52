#pragma once

#include "base/Instances.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// Hidden-object contests between the player and an ally, and their newsfeed.
// TODO: all of it.
class BlitzChallengeModule : public ui::IModule, public Singleton<BlitzChallengeModule> {
public:
    void setup() override {}
};

} // namespace mirel::game
