#pragma once

#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"

namespace mirel::iso {

/// The fractional tile in the middle of what the player sees of the world, below the top bar.
inline Point tileAtViewCentre() {
    const auto& camera = gpurenderer::World::instance().camera();
    return {camera.x(), camera.y()};
}

} // namespace mirel::iso
