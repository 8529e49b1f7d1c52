#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace mirel::display {

/// Four rows (red, green, blue, alpha) of four factors and an offset in 0 to 255, applied to straight
/// colours.
using ColorMatrix = std::array<double, 20>;

/// Each channel is multiplied, then offset (in 0 to 255).
struct ColorTransform {
    double redMultiplier = 1;
    double greenMultiplier = 1;
    double blueMultiplier = 1;
    double alphaMultiplier = 1;
    double redOffset = 0;
    double greenOffset = 0;
    double blueOffset = 0;
    double alphaOffset = 0;

    /// Multiplies by a colour.
    static ColorTransform tint(std::uint32_t rgb);
    /// Paints everything in one colour, keeping its alpha.
    static ColorTransform solid(std::uint32_t rgb);

    /// This transform followed by `outer`.
    ColorTransform then(const ColorTransform& outer) const;
    /// Whether it does more than fade.
    bool recolors() const;
    ColorMatrix toMatrix() const;

    bool operator==(const ColorTransform&) const = default;
};

/// With any mode but `NORMAL` an object is first put together by itself, so alpha fades it as a whole.
enum class BlendMode : std::uint8_t { NORMAL, LAYER, DARKEN, MULTIPLY, ADD, ERASE };

/// "layer", "darken" and so on; any other name is `NORMAL`.
BlendMode blendModeNamed(std::string_view name);
std::string_view nameOf(BlendMode mode);

/// Between straight and premultiplied 0xAARRGGBB.
std::uint32_t premultiply(std::uint32_t argb);
std::uint32_t unpremultiply(std::uint32_t argb);

} // namespace mirel::display
