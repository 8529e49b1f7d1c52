#pragma once

#include "base/Instances.h"

namespace mirel::game {

/// The mode in which taps reveal ground.
// TODO: the mode, and merging the player's explored tiles into the map.
class MobileExploreModeManager : public Singleton<MobileExploreModeManager> {
public:
    bool isActive() const { return false; }
    void mergeExploreMap() {}
};

} // namespace mirel::game
