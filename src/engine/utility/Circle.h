#pragma once

#include "base/Geometry.h"

namespace mirel::engine {

/// The points that are nearer to `origin` than `radius`.
struct Circle {
    bool containsPoint(Point point) const { return (point - origin).length() < radius; }

    /// The circle as it lies on the ground: twice as wide as it is high.
    bool containsIsoPoint(Point point) const {
        return Point(point.x - origin.x, 2 * (point.y - origin.y)).length() < radius;
    }

    Point origin;
    double radius = 0;
};

} // namespace mirel::engine
