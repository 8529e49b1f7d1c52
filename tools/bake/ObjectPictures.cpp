#include "ObjectPictures.h"

#include "ObjectSource.h"
#include "Svg.h"
#include "base/Numbers.h"
#include "foundation/IntRect.h"
#include "gpurenderer/textureAtlas/BitmapAlphaFlags.h"
#include "platform/Codecs.h"
#include "platform/gpu/BigEndian.h"
#include "platform/gpu/CompressedTexture.h"

#include <fmt/format.h>

namespace mirel::bake {
namespace {

/// Transparent pixels around each picture, which keep its neighbours out of the smaller mipmaps.
constexpr int MARGIN = 2;
/// Fainter pixels, such as the rim of a ground shadow, let taps through.
constexpr std::uint32_t TAPPABLE_ALPHA = 64;
/// The icon is fitted to what is at least this opaque.
constexpr std::uint32_t ICON_ALPHA = 24;
constexpr int ICON_SIDE = 192;

/// At world size: opaque where some texel has at least that alpha, and transparent elsewhere.
gpu::Pixels coverage(const gpu::Pixels& texels, std::uint32_t minAlpha) {
    gpu::Pixels covered(texels.width / TEXELS_PER_PIXEL, texels.height / TEXELS_PER_PIXEL);
    for (int y = 0; y < texels.height; ++y)
        for (int x = 0; x < texels.width; ++x)
            if (texels.at(x, y) >> 24 >= minAlpha)
                covered.at(x / TEXELS_PER_PIXEL, y / TEXELS_PER_PIXEL) = 0xFF000000;
    return covered;
}

/// The world pixels of the canvas that hold such texels, with the margin.
IntRect inkOf(const gpu::Pixels& texels, std::uint32_t minAlpha) {
    const auto covered = coverage(texels, minAlpha);
    auto ink = IntRect::getNewEmptyRect();
    for (int y = 0; y < covered.height; ++y)
        for (int x = 0; x < covered.width; ++x)
            if (covered.at(x, y))
                ink.includeRect({x, y, x + 1, y + 1});
    if (!ink.isValid())
        ink = {};
    ink.inflate(MARGIN, MARGIN);
    return ink;
}

/// Averages each square of `factor` x `factor` texels into one, as the GPU makes its smaller mipmaps, so that
/// the picture looks as it did from afar.
gpu::Pixels shrunk(const gpu::Pixels& texels, int factor) {
    if (factor == 1)
        return texels;
    gpu::Pixels smaller(texels.width / factor, texels.height / factor);
    for (int y = 0; y < smaller.height; ++y) {
        for (int x = 0; x < smaller.width; ++x) {
            std::uint32_t sums[4] = {};
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx)
                    for (int channel = 0; channel < 4; ++channel)
                        sums[channel] += texels.at(x * factor + dx, y * factor + dy) >> (8 * channel) & 0xFF;
            std::uint32_t texel = 0;
            const auto count = std::uint32_t(factor * factor);
            for (int channel = 0; channel < 4; ++channel)
                texel |= (sums[channel] + count / 2) / count << (8 * channel);
            smaller.at(x, y) = texel;
        }
    }
    return smaller;
}

void appendPicture(std::string& bytes, const ObjectSource& source, const gpu::Pixels& canvas,
                   const IntRect& kept, int density) {
    const auto texels =
        canvas.cropped({kept.x1 * TEXELS_PER_PIXEL, kept.y1 * TEXELS_PER_PIXEL,
                        kept.getWidth() * TEXELS_PER_PIXEL, kept.getHeight() * TEXELS_PER_PIXEL});
    const auto corner = source.canvas().topLeft() + kept.getPoint() - source.anchor();
    for (int number : {toInt(corner.x), toInt(corner.y), kept.getWidth(), kept.getHeight()})
        gpu::appendUint32(bytes, std::uint32_t(number));
    gpu::appendBlock(bytes, gpu::CompressedTexture::compress(shrunk(texels, TEXELS_PER_PIXEL / density)));
    const gpurenderer::BitmapAlphaFlags mask(coverage(texels, TAPPABLE_ALPHA));
    gpu::appendBlock(bytes, platform::zlibDeflate(mask.byteArray()));
}

} // namespace

std::string drawPictures(const ObjectSource& source, bool trim) {
    std::string bytes;
    for (int frame = 0; frame < std::ssize(source.frames()); ++frame) {
        const int ticks = source.frames()[std::size_t(frame)].ticks;
        for (int tick = 0; tick < ticks; ++tick) {
            const auto canvas = drawSvg(source.picture(frame, tick, source.canvas()), TEXELS_PER_PIXEL);
            const IntRect whole{0, 0, canvas.width / TEXELS_PER_PIXEL, canvas.height / TEXELS_PER_PIXEL};
            appendPicture(bytes, source, canvas, trim ? inkOf(canvas, 1) : whole,
                          texelsPerPixel(std::size_t(ticks)));
        }
    }
    return bytes;
}

std::vector<Picture> readPictures(std::string_view bytes) {
    const auto number = [&bytes] { return int(gpu::takeUint32(bytes).value()); };
    const auto block = [&bytes] { return std::string(gpu::takeBlock(bytes).value()); };
    std::vector<Picture> pictures;
    while (!bytes.empty())
        pictures.push_back({{number(), number(), number(), number()}, block(), block()});
    return pictures;
}

std::string drawIcon(const ObjectSource& source) {
    const int frame = source.iconFrame() - 1;
    const auto whole = drawSvg(source.picture(frame, 0, source.canvas()), TEXELS_PER_PIXEL);
    const auto ink = inkOf(whole, ICON_ALPHA).rect().translated(source.canvas().topLeft());
    const double side = std::max(ink.width, ink.height);
    const auto square = ink.inflated((side - ink.width) / 2, (side - ink.height) / 2);
    return toPng(
        drawSvg(source.picture(frame, 0, square), ICON_SIDE / side).cropped({0, 0, ICON_SIDE, ICON_SIDE}));
}

} // namespace mirel::bake
