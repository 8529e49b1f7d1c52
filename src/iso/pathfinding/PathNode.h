#pragma once

#include "base/Geometry.h"

#include <vector>

namespace mirel::iso {

/// A tile, and the point inside it that a walker aims at, in tenths of its side.
struct PathNode {
    int column = 0;
    int row = 0;
    int columnTenths = 5;
    int rowTenths = 5;

    Point tile() const { return Point(column, row); }
    Point aim() const { return {column + columnTenths / 10.0, row + rowTenths / 10.0}; }

    bool operator==(const PathNode&) const = default;
};

/// The turning points of a route, end first and without the start: a walker takes them from the back.
/// It is a copy, and outlives the grid.
using Path = std::vector<PathNode>;

} // namespace mirel::iso
