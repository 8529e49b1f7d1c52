#pragma once

#include "base/OrderedMap.h"
#include "base/Tracked.h"
#include "foundation/Vector3.h"

namespace mirel::engine {
class GameObjectOld;
}

namespace mirel::game {

/// One slide in a straight line. Times are milliseconds.
struct PhysicsMutator {
    void execute(double deltaTime);

    Weak<engine::GameObjectOld> gameObject;
    Vector3 startDest;
    Vector3 endDest;
    double endTime = 0;
    double currentTime = 0;
    bool doneExecuting = false;
};

/// Moves and slides the objects of the software renderer's registry.
class MutatorManager {
public:
    /// Ends the object's slide; `z` is its sort depth.
    void fromOMove(const std::string& id, double x, double y, double z);
    void fromOSlide(const std::string& id, double x, double y, double z, std::uint32_t endTime);
    /// Places the object, without telling the physics.
    void fromOHere(const std::string& id, double x, double y, double z);
    void fromOGone(const std::string& id) { _mutators.erase(id); }

    void execute(double deltaTimeMs);
    void clear() { _mutators.clear(); }

private:
    OrderedMap<PhysicsMutator> _mutators;
};

} // namespace mirel::game
