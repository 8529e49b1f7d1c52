#pragma once

#include "base/Instances.h"

namespace mirel::game {

// TODO: the older character system.
class Toon {
public:
    double getHeight() const { return 0; }
    void addWayPoint(double /*x*/, double /*y*/, double /*z*/, double /*time*/, int /*kind*/) {}
};

/// The toons by number.
class ToonManager : public Singleton<ToonManager> {
public:
    /// Null when there is none.
    Toon* lib(int /*id*/) const { return nullptr; }
};

} // namespace mirel::game
