#pragma once

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace mirel {

/// How far apart two colours are: the largest difference in any of their four channels.
inline int channelGap(std::uint32_t a, std::uint32_t b) {
    int largest = 0;
    for (const int shift : {0, 8, 16, 24})
        largest = std::max(largest, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    return largest;
}

/// A colour within `tolerance` of `color` in each channel, as drawings that round apart make it.
MATCHER_P2(IsNearColor, color, tolerance, fmt::format("is within {} of {:08X}", tolerance, color)) {
    *result_listener << fmt::format("which is {:08X}", arg);
    return channelGap(arg, color) <= tolerance;
}

} // namespace mirel
