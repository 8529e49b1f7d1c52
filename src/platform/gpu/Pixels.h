#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace mirel::gpu {

/// A rectangle of whole pixels, y downwards.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

/// A picture in memory: premultiplied 0xAARRGGBB (Cairo's ARGB32), rows from the top, no padding.
struct Pixels {
    Pixels() = default;
    Pixels(int width, int height, std::uint32_t fill = 0);

    /// From 0xAARRGGBB values whose colours are not yet multiplied by their alpha.
    static Pixels fromStraight(int width, int height, std::span<const std::uint32_t> argb);

    std::uint32_t& at(int x, int y) { return data[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    std::uint32_t at(int x, int y) const {
        return data[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }

    /// Copies `source` over this picture, leaving out what does not fit.
    void paste(const Pixels& source, int x, int y);
    /// What lies outside this picture comes out transparent.
    Pixels cropped(const PixelRect& area) const;

    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> data;
};

} // namespace mirel::gpu
