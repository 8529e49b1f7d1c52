#pragma once

#include "base/Instances.h"
#include <string>

namespace mirel::engine {
class GameObject;
}

namespace mirel::game {

/// One tile of a collision result.
struct CollisionPoint {
    int x = 0;
    int y = 0;
};

/// Answers whether areas of the place are blocked.
// TODO: the queries, their cache and the placement size.
class PlacePhysicsManager : public Singleton<PlacePhysicsManager> {
public:
    bool placementInitialized = false;
    int placementWidth = 0;
    int placementHeight = 0;
    int placementClamp = 0;
    int placementClampYOffset = 0;

    void resetMap() {}
    void dirtyMapObjects() {}
    /// The object was added, removed, shown, hidden or moved.
    void dirtyObject(engine::GameObject&) {}
    void addObjectBlockingData(const std::string& /*templateId*/, std::uint32_t /*shape*/, double /*scaleX*/,
                               double /*scaleY*/) {}
};

} // namespace mirel::game
