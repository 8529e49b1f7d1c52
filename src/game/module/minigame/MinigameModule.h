#pragma once

#include "base/Instances.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// Starts and ends minigames.
// TODO: all of it, and the hidden-object game's UI client events.
class MinigameModule : public ui::IModule, public Singleton<MinigameModule> {
public:
    void setup() override {}
    void finishGame() {}
};

} // namespace mirel::game
