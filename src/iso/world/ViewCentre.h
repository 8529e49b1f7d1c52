#pragma once

#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"

namespace mirel::iso {

/// The fractional tile in the middle of the screen.
inline Point tileAtViewCentre() {
    const auto view = gpurenderer::World::instance().camera().getViewableArea();
    return gpurenderer::CoordinateConvertor::convertFromProjectionToTile(view.rect().center());
}

} // namespace mirel::iso
