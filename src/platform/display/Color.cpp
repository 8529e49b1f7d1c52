/*
 * Converts colours between packed 0xAARRGGBB integers, per-channel transforms and premultiplied
 * form, and blend modes to and from their names. Multipliers take 1 as full strength while offsets
 * count in channel steps up to 255, so the same colour is scaled differently for each. Nothing
 * here keeps state between calls.
 */
#include "platform/display/Color.h"

#include <algorithm>

namespace mirel::display {
namespace {

/// In the order of `BlendMode`.
constexpr std::array<std::string_view, 6> BLEND_MODE_NAMES = {"normal",   "layer", "darken",
                                                              "multiply", "add",   "erase"};

double channelOf(std::uint32_t color, int shift) {
    return color >> shift & 0xFF;
}

} // namespace

ColorTransform ColorTransform::tint(std::uint32_t rgb) {
    return {channelOf(rgb, 16) / 255, channelOf(rgb, 8) / 255, channelOf(rgb, 0) / 255};
}

// Zero multipliers discard the source's own colour and the offsets supply the new one; alpha
// passes through, so the shape stays.
ColorTransform ColorTransform::solid(std::uint32_t rgb) {
    return {0, 0, 0, 1, channelOf(rgb, 16), channelOf(rgb, 8), channelOf(rgb, 0)};
}

// This transform applies first, so its offsets are scaled by `outer` too: an offset of 100, then a
// multiplier of 0.5 and offset of 10, gives 60.
ColorTransform ColorTransform::then(const ColorTransform& outer) const {
    return {redMultiplier * outer.redMultiplier,
            greenMultiplier * outer.greenMultiplier,
            blueMultiplier * outer.blueMultiplier,
            alphaMultiplier * outer.alphaMultiplier,
            redOffset * outer.redMultiplier + outer.redOffset,
            greenOffset * outer.greenMultiplier + outer.greenOffset,
            blueOffset * outer.blueMultiplier + outer.blueOffset,
            alphaOffset * outer.alphaMultiplier + outer.alphaOffset};
}

// A plain fade, differing from the default only in its alpha multiplier, answers false.
bool ColorTransform::recolors() const {
    return *this != ColorTransform{.alphaMultiplier = alphaMultiplier};
}

ColorMatrix ColorTransform::toMatrix() const {
    // clang-format off
    return {redMultiplier, 0, 0, 0, redOffset,
            0, greenMultiplier, 0, 0, greenOffset,
            0, 0, blueMultiplier, 0, blueOffset,
            0, 0, 0, alphaMultiplier, alphaOffset};
    // clang-format on
}

// Unknown names fall back to `NORMAL`.
BlendMode blendModeNamed(std::string_view name) {
    const auto found = std::ranges::find(BLEND_MODE_NAMES, name);
    return found == BLEND_MODE_NAMES.end() ? BlendMode::NORMAL : BlendMode(found - BLEND_MODE_NAMES.begin());
}

std::string_view nameOf(BlendMode mode) {
    return BLEND_MODE_NAMES[std::size_t(mode)];
}

std::uint32_t premultiply(std::uint32_t argb) {
    const std::uint32_t alpha = argb >> 24;
    if (alpha == 255)
        return argb;
    // Adding 127 rounds to nearest: 3 at alpha 128 gives 511 / 255 = 2, not 1.
    const auto channel = [&](int shift) { return ((argb >> shift & 0xFF) * alpha + 127) / 255 << shift; };
    return alpha << 24 | channel(16) | channel(8) | channel(0);
}

std::uint32_t unpremultiply(std::uint32_t argb) {
    const std::uint32_t alpha = argb >> 24;
    if (alpha == 255)
        return argb;
    if (alpha == 0)
        return 0;
    const auto channel = [&](int shift) {
        // Rounding loses detail: that 2 comes back as 574 / 128 = 4. The cap stops a channel
        // larger than its alpha from spilling into its neighbour's bits.
        return std::min(255u, ((argb >> shift & 0xFF) * 255 + alpha / 2) / alpha) << shift;
    };
    return alpha << 24 | channel(16) | channel(8) | channel(0);
}

} // namespace mirel::display
