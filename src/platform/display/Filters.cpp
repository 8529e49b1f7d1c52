/*
 * Rewrites a premultiplied picture in place to blur it, shade it or change its colours.
 * `applyFilter` picks the `run` overload for the filter's type. Where a filter needs other pixels
 * than the one it writes, it first copies them into a `Plane` or a second picture, and `mapPixels`
 * then works from that copy. `reachOf` reads only the filters' numbers, in their own units and not
 * in pixels.
 */
#include "platform/display/Filters.h"

#include "platform/gpu/Pixels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mirel::display {
namespace {

using gpu::Pixels;

constexpr double MAX_BLUR = 255;
constexpr double MAX_DISTANCE = 255;
constexpr int MAX_QUALITY = 15;

/// Also turns NaN into `low`.
double within(double value, double low, double high) {
    return value > low ? std::min(value, high) : low;
}

// Rounds to the nearest whole value. The clamp comes first, so the cast never meets a negative
// number or NaN, and 255 + 0.5 is still cut to 255.
std::uint32_t toChannel(double value) {
    return std::uint32_t(within(value, 0, 255) + 0.5);
}

/// One channel of a picture.
class Plane {
public:
    Plane(const Pixels& pixels, int shift)
        : _width(pixels.width), _height(pixels.height), _values(pixels.data.size()) {
        for (std::size_t i = 0; i < _values.size(); ++i)
            _values[i] = float(pixels.data[i] >> shift & 0xFF);
    }

    /// 0 to 255; 0 outside.
    float at(int x, int y) const {
        return x >= 0 && y >= 0 && x < _width && y < _height ? _values[std::size_t(y) * _width + x] : 0;
    }

    // Each pass smooths the rows and then the columns; repeated boxes come close to a bell curve.
    // A quality of 0 or less changes nothing.
    void blur(const BlurFilter& blur, double scale) {
        for (int pass = 0; pass < std::min(blur.quality, MAX_QUALITY); ++pass) {
            blurLines(_height, _width, _width, 1, within(blur.blurX, 0, MAX_BLUR) * scale);
            blurLines(_width, 1, _height, _width, within(blur.blurY, 0, MAX_BLUR) * scale);
        }
    }

private:
    /// A running box whose two end pixels count in part, so that any width is possible.
    void blurLines(int lineCount, int lineStride, int length, int stride, double boxWidth) {
        // A box no wider than a pixel would change nothing. Written this way round, the test stops
        // NaN too.
        if (!(boxWidth > 1))
            return;
        boxWidth = std::min(boxWidth, 4096.0);
        // A width of 4 gives a radius of 1 and an end weight of 0.5: three whole pixels and two
        // halves make 4, and a share of 1/4 keeps an even area at its value.
        const int radius = int((boxWidth - 1) / 2);
        const auto endWeight = float((boxWidth - 1) / 2 - radius);
        const auto share = float(1 / boxWidth);

        // The zeros on either side, `radius + 1` of them, let the box run past both ends of the
        // line. The copy also keeps the unblurred values while the line is overwritten.
        std::vector<float> padded(length + 2 * (radius + 1));
        float* const source = padded.data() + radius + 1;
        for (int line = 0; line < lineCount; ++line) {
            float* const values = _values.data() + std::size_t(line) * lineStride;
            for (int i = 0; i < length; ++i)
                source[i] = values[std::size_t(i) * stride];

            float sum = 0;
            for (int i = 0; i <= radius; ++i)
                sum += source[i];
            for (int i = 0; i < length; ++i) {
                const float next = source[i + radius + 1];
                values[std::size_t(i) * stride] = (sum + endWeight * (source[i - radius - 1] + next)) * share;
                // Moves the box on by one pixel, so that the sum covers `radius` whole pixels on
                // both sides of the next one.
                sum += next - source[i - radius];
            }
        }
    }

    int _width;
    int _height;
    std::vector<float> _values;
};

struct Offset {
    int x;
    int y;
};

// Whole pixels, as `Plane::at` takes no fractions: a distance of 4 at 45 degrees is 2.83 along
// each axis, and becomes 3 and 3.
Offset offsetOf(double distance, double degrees, double scale) {
    const double length = within(distance, -MAX_DISTANCE, MAX_DISTANCE) * scale;
    const double radians = degrees * std::numbers::pi / 180;
    return {int(std::lround(length * std::cos(radians))), int(std::lround(length * std::sin(radians)))};
}

/// All four channels of a premultiplied pixel times `amount` / 255.
std::uint32_t scaled(std::uint32_t pixel, std::uint32_t amount) {
    const auto pair = [amount](std::uint32_t channels) {
        // Two channels at once, with 16 bits for each. For an `amount` up to 255 the most is 255 *
        // 255 + 128 = 65153, so nothing carries into the neighbour. The next line divides by 255,
        // rounding: 65153 + 254 = 65407, whose high byte is 255.
        const std::uint32_t product = (channels & 0x00FF00FF) * amount + 0x00800080;
        return (product + (product >> 8 & 0x00FF00FF)) >> 8 & 0x00FF00FF;
    };
    return pair(pixel) | pair(pixel >> 8) << 8;
}

/// Lays that much of a colour over a pixel, within the pixel's alpha.
std::uint32_t tinted(std::uint32_t pixel, std::uint32_t rgb, std::uint32_t amount) {
    // The two shares of the alpha add up to the pixel's own alpha again, and an amount of 0 gives
    // the pixel back unchanged.
    return scaled(scaled(0xFF000000 | rgb, pixel >> 24), amount) + scaled(pixel, 255 - amount);
}

// The pixels before the current one are already rewritten, so a function that needs neighbours
// must read them from a copy.
template <class Function>
void mapPixels(Pixels& pixels, Function function) {
    std::uint32_t* pixel = pixels.data.data();
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x, ++pixel)
            *pixel = function(*pixel, x, y);
    }
}

void run(Pixels& pixels, const BlurFilter& filter, double scale) {
    // Alpha must go first: the colours are then held to the new, blurred alpha, without which the
    // pixel would no longer be a valid premultiplied one.
    for (const int shift : {24, 16, 8, 0}) {
        Plane plane(pixels, shift);
        plane.blur(filter, scale);
        mapPixels(pixels, [&](std::uint32_t pixel, int x, int y) {
            const std::uint32_t limit = shift == 24 ? 255 : pixel >> 24;
            return (pixel & ~(0xFFu << shift)) | std::min(toChannel(plane.at(x, y)), limit) << shift;
        });
    }
}

void run(Pixels& pixels, const DropShadowFilter& filter, double scale) {
    Plane shape(pixels, 24);
    shape.blur({filter.blurX, filter.blurY, filter.quality}, scale);
    const Offset offset = offsetOf(filter.distance, filter.angle, scale);

    mapPixels(pixels, [&](std::uint32_t pixel, int x, int y) {
        // Looking back by the offset moves the shadow forward by it.
        const double cast = shape.at(x - offset.x, y - offset.y);
        // Strength is clamped before alpha counts: a cast of 100 at strength 4 and alpha 0.5 gives
        // 255 and then 128, not 200.
        const double density = (filter.inner ? 255 - cast : cast) * filter.strength;
        const std::uint32_t amount = toChannel(within(density, 0, 255) * filter.alpha);
        const std::uint32_t shadow = scaled(0xFF000000 | filter.color, amount);
        const std::uint32_t alpha = pixel >> 24;
        if (filter.inner)
            return filter.knockout || filter.hideObject ? scaled(shadow, alpha)
                                                        : tinted(pixel, filter.color, amount);
        if (filter.knockout)
            return scaled(shadow, 255 - alpha);
        // The shadow fills only what the pixel's alpha leaves free, so the plain sum cannot
        // overflow a channel.
        return filter.hideObject ? shadow : pixel + scaled(shadow, 255 - alpha);
    });
}

void run(Pixels& pixels, const GlowFilter& glow, double scale) {
    // A glow is a shadow at no distance.
    run(pixels,
        DropShadowFilter{0, 0, glow.color, glow.alpha, glow.blurX, glow.blurY, glow.strength, glow.quality,
                         glow.inner, glow.knockout},
        scale);
}

void run(Pixels& pixels, const BevelFilter& filter, double scale) {
    Plane shape(pixels, 24);
    shape.blur({filter.blurX, filter.blurY, filter.quality}, scale);
    const Offset offset = offsetOf(filter.distance, filter.angle, scale);

    mapPixels(pixels, [&](std::uint32_t pixel, int x, int y) {
        // Compares the blurred alpha ahead along the angle with that behind. At 45 degrees the top
        // left edge has the shape ahead and nothing behind, so it is lit, and the bottom right
        // edge is shaded. Where both are equal, the density is 0 and the pixel stays.
        const double slope = shape.at(x + offset.x, y + offset.y) - shape.at(x - offset.x, y - offset.y);
        const double density = within(std::abs(slope) * filter.strength, 0, 255);
        return slope > 0 ? tinted(pixel, filter.highlightColor, toChannel(density * filter.highlightAlpha))
                         : tinted(pixel, filter.shadowColor, toChannel(density * filter.shadowAlpha));
    });
}

void run(Pixels& pixels, const ColorMatrixFilter& filter, double) {
    const auto recolored = [&](std::uint32_t pixel) {
        const std::uint32_t color = unpremultiply(pixel);
        const auto row = [&](int index) {
            const double* factors = &filter.matrix[index * 5];
            return toChannel(factors[0] * (color >> 16 & 0xFF) + factors[1] * (color >> 8 & 0xFF) +
                             factors[2] * (color & 0xFF) + factors[3] * (color >> 24) + factors[4]);
        };
        return premultiply(row(3) << 24 | row(0) << 16 | row(1) << 8 | row(2));
    };
    // Wholly empty pixels stay empty, even when the matrix adds a constant to alpha.
    mapPixels(pixels, [&](std::uint32_t pixel, int, int) { return pixel ? recolored(pixel) : 0; });
}

void run(Pixels& pixels, const ConvolutionFilter& filter, double) {
    // The kernel reads neighbours that `mapPixels` may already have overwritten, hence the copy.
    Pixels colors = pixels;
    std::ranges::transform(colors.data, colors.data.begin(), unpremultiply);
    const double divisor = filter.divisor == 0 ? 1 : filter.divisor;

    mapPixels(pixels, [&](std::uint32_t pixel, int x, int y) {
        std::uint32_t result = pixel & 0xFF000000;
        for (const int shift : {16, 8, 0}) {
            double sum = 0;
            for (int i = 0; i < 9; ++i) {
                // Index 5 is the pixel to the right, at +1 and 0. Past the border, the nearest
                // pixel inside counts again.
                const std::uint32_t neighbour = colors.at(std::clamp(x + i % 3 - 1, 0, colors.width - 1),
                                                          std::clamp(y + i / 3 - 1, 0, colors.height - 1));
                sum += filter.matrix[i] * (neighbour >> shift & 0xFF);
            }
            result |= toChannel(sum / divisor + filter.bias) << shift;
        }
        return premultiply(result);
    });
}

template <class AnyFilter>
double reach(const AnyFilter& filter) {
    // One pass of a box spreads by about half its width, so a default drop shadow reaches 4 / 2 *
    // 1 + 4 = 6. Filters with neither field reach 0.
    double total = 0;
    if constexpr (requires { filter.blurX; })
        total += within(std::max(filter.blurX, filter.blurY), 0, MAX_BLUR) / 2 *
                 std::clamp(filter.quality, 0, MAX_QUALITY);
    if constexpr (requires { filter.distance; })
        total += within(std::abs(filter.distance), 0, MAX_DISTANCE);
    return total;
}

} // namespace

double reachOf(const Filters& filters) {
    double total = 0;
    for (const Filter& filter : filters)
        total += std::visit([](const auto& actual) { return reach(actual); }, filter);
    return total;
}

void applyFilter(gpu::Pixels& pixels, const Filter& filter, double scale) {
    std::visit([&](const auto& actual) { run(pixels, actual, scale); }, filter);
}

} // namespace mirel::display
