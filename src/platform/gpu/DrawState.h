#pragma once

#include "platform/gpu/Pixels.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace mirel::gpu {

/// A premultiplied colour, multiplied into the texture's.
struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    /// From 0xRRGGBB and an opacity of 0 to 1.
    static Color of(std::uint32_t rgb, double alpha = 1) {
        const double opacity = alpha > 0 ? std::min(alpha, 1.0) : 0.0;
        const auto scaled = [opacity](std::uint32_t value) {
            return std::uint8_t((value & 0xFF) * opacity + 0.5);
        };
        return {scaled(rgb >> 16), scaled(rgb >> 8), scaled(rgb), scaled(0xFF)};
    }
};

struct Vertex {
    /// Pixels of the target, y downwards.
    float x = 0;
    float y = 0;
    /// 0 to 1; where depth is tested, greater wins and equal passes.
    float depth = 0;
    /// 0 to 1 across the texture, from its top left.
    float u = 0;
    float v = 0;
    Color color;
    /// The renderer fills this in.
    float textureSlot = 0;
};

/// Corners in the order top left, top right, bottom left, bottom right.
using Quad = std::array<Vertex, 4>;

/// An upright quad that shows a whole texture.
inline Quad makeQuad(float x, float y, float width, float height, Color color = {}) {
    return {{{x, y, 0, 0, 0, color},
             {x + width, y, 0, 1, 0, color},
             {x, y + height, 0, 0, 1, color},
             {x + width, y + height, 0, 1, 1, color}}};
}

enum class BlendMode : std::uint8_t {
    NORMAL,
    MULTIPLY,
    ADD,
    /// Keeps the darker of the two colours, channel by channel.
    DARKEN,
    /// Takes the source's alpha out of the target.
    ERASE,
    /// Keeps of the target what the source's alpha covers, within the quad.
    MASK,
    /// Overwrites the target, alpha included.
    COPY,
};

/// `TRILINEAR` is `BILINEAR` on a texture without mipmaps.
enum class Smoothing : std::uint8_t { NONE, BILINEAR, TRILINEAR };

/// Depth exists only on the screen, not in render targets.
enum class DepthMode : std::uint8_t {
    OFF,
    /// Hidden by what wrote a greater depth; writes none.
    TEST,
    /// The alpha test: draws only solid pixels, and writes their depth.
    SOLID,
    /// Draws the pixels that `SOLID` left out, like `TEST`.
    FRINGE,
};

/// Consecutive quads with one texture and one state are one draw call.
struct DrawState {
    BlendMode blend = BlendMode::NORMAL;
    Smoothing smoothing = Smoothing::BILINEAR;
    DepthMode depth = DepthMode::OFF;

    bool operator==(const DrawState&) const = default;
};

/// Four rows (red, green, blue, alpha) of four factors and an offset in 0 to 255, applied to straight
/// colours.
using ColorMatrix = std::array<float, 20>;

class BaseTexture;

/// A draw that a frame makes in place of the one at `index` of the last frame's calls, which it repeats
/// otherwise; its depth is tested as that one's was.
struct RedrawnCall {
    std::size_t index = 0;
    BaseTexture* texture = nullptr;
    Quad quad{};
    BlendMode blend = BlendMode::NORMAL;
    Smoothing smoothing = Smoothing::BILINEAR;
};

/// One call made to the renderer, as `Renderer::record` keeps it.
struct DrawCommand {
    enum class Kind { DRAW, CLEAR, CLEAR_DEPTH, SCISSOR, COLOR_MATRIX, PUSH_TARGET, POP_TARGET };

    Kind kind = Kind::DRAW;
    BaseTexture* texture = nullptr;
    Quad quad{};
    DrawState state{};
    std::uint32_t argb = 0;
    std::optional<PixelRect> scissor;
    std::optional<ColorMatrix> colorMatrix;
};

} // namespace mirel::gpu
