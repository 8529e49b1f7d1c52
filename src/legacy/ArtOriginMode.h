#pragma once

#include "base/Geometry.h"

#include <optional>

namespace mirel::legacy {

/// Where a piece of legacy art is anchored.
struct ArtOriginMode {
    /// The numbers of the modes whose offset is the caller's. The second also sorts by the art's own offset.
    static constexpr int CUSTOM = 4;
    static constexpr int CUSTOM_SORTED = 5;

    static const ArtOriginMode ORIGIN_CENTER, ORIGIN_BOTTOM_MIDDLE, ORIGIN_TOP_LEFT;

    /// A custom number with an offset makes a mode; without one it gives the last that was made. Any other
    /// number is `ORIGIN_BOTTOM_MIDDLE`.
    static ArtOriginMode fromInt(int number, std::optional<Point> offset = std::nullopt);

    bool operator==(const ArtOriginMode&) const = default;

    int value;
    /// From the anchor to the top left corner, in fractions of the drawn size.
    Point offset;
    bool canSlice = false;
    bool preset = true;
};

inline constexpr ArtOriginMode ArtOriginMode::ORIGIN_CENTER{1, {-0.5, -0.5}};
inline constexpr ArtOriginMode ArtOriginMode::ORIGIN_BOTTOM_MIDDLE{2, {-0.5, -1}};
inline constexpr ArtOriginMode ArtOriginMode::ORIGIN_TOP_LEFT{3, {0, 0}};

} // namespace mirel::legacy
