#pragma once

#include "base/Geometry.h"

#include <string_view>

namespace mirel::engine {

/// Which point of a child is put on which point of its parent, each as fractions of the width and height.
struct MagnetDefinition {
    /// Four letters: the parent's vertical and horizontal, then the child's. "TCBC" puts the child above.
    void fromString(std::string_view code);

    /// These take "left", "right", "top", "bottom" or "center", for both parent and child.
    void setHorizontal(std::string_view word);
    void setVertical(std::string_view word);

    double parentOffestY = 0;
    double parentOffestX = 0;
    double childOffestY = 0;
    double childOffestX = 0;
    Point offSet;
};

struct Magnet {
    /// Where the child's corner goes, in whole pixels.
    static Point getMagnetPosition(const MagnetDefinition& magnet, const Rectangle& parent,
                                   const Rectangle& child);
};

} // namespace mirel::engine
