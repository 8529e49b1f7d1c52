#pragma once

#include <algorithm>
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

/// The rectangles that cover the cells of a grid for which `marked(row, column)` holds, among the columns from
/// `left` to `right` and the rows from `top` to `bottom`: cells `cell` pixels square, cut at `width` x `height`.
/// Runs of marked cells along each row are joined with the run just above when they span the same columns.
template <class Marked>
std::vector<PixelRect> rectanglesOfCells(int left, int top, int right, int bottom, int cell, int width, int height,
                                         const Marked& marked) {
    std::vector<PixelRect> areas;
    std::vector<std::size_t> open;
    for (int row = top; row < bottom; ++row) {
        std::vector<std::size_t> stillOpen;
        for (int column = left; column < right;) {
            if (!marked(row, column)) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < right && marked(row, column))
                ++column;
            const PixelRect run{start * cell, row * cell, std::min(width, column * cell) - start * cell,
                                std::min(height, (row + 1) * cell) - row * cell};
            std::size_t above = 0;
            while (above < open.size() && (areas[open[above]].x != run.x || areas[open[above]].width != run.width))
                ++above;
            if (above < open.size()) {
                areas[open[above]].height = run.y + run.height - areas[open[above]].y;
                stillOpen.push_back(open[above]);
            } else {
                stillOpen.push_back(areas.size());
                areas.push_back(run);
            }
        }
        open = std::move(stillOpen);
    }
    return areas;
}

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
