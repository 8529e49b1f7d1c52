#pragma once

#include "base/Geometry.h"

namespace mirel {

/// A `Matrix` that is changed in place, as the software renderer's projections want it.
struct QMatrix : Matrix {
    /// A transform that flattens the plane gives values that are not finite.
    void invert();

    /// Scales the first row (`a`, `b`, `tx`) by `x` and the second by `y`.
    void scale(double x, double y);

    void transformPoint(Point& point) const { point = apply(point); }
};

} // namespace mirel
