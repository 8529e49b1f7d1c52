#pragma once

#include "base/Instances.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// Shows the achievement window when the game awards one, and links it to the web.
// TODO: all of it.
class AchievementsModule : public ui::IModule, public Singleton<AchievementsModule> {
public:
    void setup() override {}
};

} // namespace mirel::game
