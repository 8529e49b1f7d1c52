#pragma once

#include "game/module/physics/PlacePhysicsManager.h"
#include <vector>

namespace mirel::game {

/// Shows the footprint of what is being placed. Each object registry has one.
// TODO: the footprint view.
class CursorDecalControl : public Tracked {
public:
    void updateFootPrintSize(int /*width*/, int /*height*/) {}
    void updateFootPrintTileLocation(double /*x*/, double /*y*/) {}
    /// In world pixels.
    void updateFootPrintLocation(double /*x*/, double /*y*/) {}
    void setDecalCollisionTiles(const std::vector<CollisionPoint>&) {}
};

} // namespace mirel::game
