/*
 * Builds, premultiplies and copies pictures in memory; a crop is a paste into a new zero-filled
 * picture, so both share one clipping.
 */
#include "platform/gpu/Pixels.h"

#include <algorithm>

namespace mirel::gpu {

Pixels::Pixels(int width, int height, std::uint32_t fill)
    : width(width), height(height), data(std::size_t(width) * std::size_t(height), fill) {}

Pixels Pixels::fromStraight(int width, int height, std::span<const std::uint32_t> argb) {
    Pixels pixels(width, height);
    // `argb` must hold at least width times height values; any beyond that are ignored.
    std::ranges::transform(argb.first(pixels.data.size()), pixels.data.begin(), [](std::uint32_t pixel) {
        const auto alpha = pixel >> 24;
        const auto channel = [&](int shift) {
            // Adding 127 rounds to the nearest: 3 at alpha 128 gives 511 / 255 = 2, not 1.
            return (((pixel >> shift & 0xFF) * alpha + 127) / 255) << shift;
        };
        return alpha << 24 | channel(16) | channel(8) | channel(0);
    });
    return pixels;
}

void Pixels::paste(const Pixels& source, int x, int y) {
    const int left = std::max(0, x);
    const int right = std::min(width, x + source.width);
    if (left >= right)
        return;
    for (int row = std::max(0, y); row < std::min(height, y + source.height); ++row) {
        // With x = -3, `left` is 0 and reading starts at source column 3.
        const auto* from = source.data.data() + std::ptrdiff_t(row - y) * source.width + (left - x);
        std::copy_n(from, right - left, &at(left, row));
    }
}

Pixels Pixels::cropped(const PixelRect& area) const {
    Pixels part(area.width, area.height);
    // Negated, the area's corner lands at 0, 0.
    part.paste(*this, -area.x, -area.y);
    return part;
}

} // namespace mirel::gpu
