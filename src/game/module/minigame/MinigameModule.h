#pragma once

#include "base/Instances.h"

namespace mirel::game {

/// Starts and ends minigames.
// TODO: all of it.
class MinigameModule : public Singleton<MinigameModule> {
public:
    void finishGame() {}
};

} // namespace mirel::game
