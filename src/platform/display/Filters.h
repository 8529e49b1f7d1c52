#pragma once

#include "platform/display/Color.h"

#include <variant>
#include <vector>

namespace mirel::gpu {
struct Pixels;
}

/// Filters are plain values: `clip.setFilters({GlowFilter{.color = 0xFFFFFF, .strength = 8}})`.
/// A blur is the width of a box that is run `quality` times. Angles are degrees, clockwise from the right.
namespace mirel::display {

struct BlurFilter {
    double blurX = 4;
    double blurY = 4;
    int quality = 1;

    bool operator==(const BlurFilter&) const = default;
};

struct GlowFilter {
    std::uint32_t color = 0xFF0000;
    double alpha = 1;
    double blurX = 6;
    double blurY = 6;
    double strength = 2;
    int quality = 1;
    bool inner = false;
    bool knockout = false;

    bool operator==(const GlowFilter&) const = default;
};

struct DropShadowFilter {
    double distance = 4;
    double angle = 45;
    std::uint32_t color = 0;
    double alpha = 1;
    double blurX = 4;
    double blurY = 4;
    double strength = 1;
    int quality = 1;
    bool inner = false;
    bool knockout = false;
    bool hideObject = false;

    bool operator==(const DropShadowFilter&) const = default;
};

/// Lights one edge and shades the opposite one, inside the shape.
struct BevelFilter {
    double distance = 4;
    double angle = 45;
    std::uint32_t highlightColor = 0xFFFFFF;
    double highlightAlpha = 1;
    std::uint32_t shadowColor = 0;
    double shadowAlpha = 1;
    double blurX = 4;
    double blurY = 4;
    double strength = 1;
    int quality = 1;

    bool operator==(const BevelFilter&) const = default;
};

struct ColorMatrixFilter {
    ColorMatrix matrix = ColorTransform().toMatrix();

    bool operator==(const ColorMatrixFilter&) const = default;
};

/// A 3 by 3 kernel over the colours; alpha stays.
struct ConvolutionFilter {
    std::array<double, 9> matrix = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    double divisor = 1;
    double bias = 0;

    bool operator==(const ConvolutionFilter&) const = default;
};

using Filter =
    std::variant<BlurFilter, GlowFilter, DropShadowFilter, BevelFilter, ColorMatrixFilter, ConvolutionFilter>;
using Filters = std::vector<Filter>;

/// How far beyond an object the filters may draw.
double reachOf(const Filters& filters);

/// Works within the picture, which has `scale` pixels to each of the filter's.
void applyFilter(gpu::Pixels& pixels, const Filter& filter, double scale = 1);

} // namespace mirel::display
