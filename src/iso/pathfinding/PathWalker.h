#pragma once

#include "base/Callback.h"
#include "base/Instances.h"
#include "foundation/Vector3.h"
#include "iso/pathfinding/PathNode.h"

namespace mirel::engine {
class GameObject;
}

namespace mirel::iso {

/// The leg that an object is on: the straight line to the next node of its path, in world pixels.
struct PathWalkData {
    /// The squared distance to the goal a frame ago; -1 at the start of the leg.
    double prevLengthSqrd = -1;
    Vector3 dirVec;
    Vector3 vecToGoal;
    Point goalWorldPos;
};

/// Moves objects along their paths, a little every frame. The walk of a disposed object ends unannounced.
class PathWalker : public Singleton<PathWalker> {
public:
    using FinishCallback = Callback<void(engine::GameObject&)>;

    /// Replaces any walk that the object is on, whose callback is then never called. An empty path finishes
    /// at the next update.
    void walkPath(Path path, engine::GameObject& object, FinishCallback onFinish = {}, bool canRun = false);
    /// Takes effect at the next update.
    void stopWalking(const engine::GameObject& object, bool useCallback = true);
    /// Takes back a stop that has not taken effect. A callback, if given, replaces the walk's own.
    void keepWalking(const engine::GameObject& object, FinishCallback onFinish = {});

    bool isObjectWalkingTo(const engine::GameObject& object, int column, int row) const;
    /// What is left of the path; null for an object that is not walking.
    const Path* getObjectWalkPath(const engine::GameObject& object) const;

    void update();

private:
    struct Walk {
        Weak<engine::GameObject> object;
        Path path;
        FinishCallback onFinish;
        bool stopping = false;
    };

    Walk* walkOf(const engine::GameObject& object) const;
    void finish(const std::shared_ptr<Walk>& walk);

    std::vector<std::shared_ptr<Walk>> _walks;
};

} // namespace mirel::iso
