#pragma once

#include "base/Instances.h"

namespace mirel::iso {

// TODO: the walk state of an object, and the walking.
struct PathWalkData {};

/// Moves objects along their paths.
class PathWalker : public Singleton<PathWalker> {
public:
    void update(double /*nowMs*/) {}
};

} // namespace mirel::iso
