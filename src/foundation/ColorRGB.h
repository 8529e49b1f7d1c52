#pragma once

#include <cstdint>

namespace mirel::ColorRGB {

/// The channels are neither clamped nor masked.
constexpr std::uint32_t channelsToRGB(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return red << 16 | green << 8 | blue;
}

} // namespace mirel::ColorRGB
