#pragma once

#include "base/Instances.h"

namespace mirel::game {

/// Travel between places, and what grows in them.
// TODO: the module, the spawner, and moving the camera to the place's camera point.
class LocationsModule : public Singleton<LocationsModule> {
public:
    void placeChanged() {}
};

} // namespace mirel::game
