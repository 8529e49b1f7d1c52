/*
 * Derives three pictures of a style from its source art: the flat art, an average colour and a
 * diamond preview. Changes only lower a flag, and the next getter that finds its flag down
 * rebuilds the flat art or the colour; the preview is drawn afresh on every call. Flat art and
 * colour read the source through the virtual getTileAssetBitmapData, while the preview reads
 * originalBitmapData directly.
 */
#include "legacy/iso/terrain/IsoTileStyle.h"

#include "base/Instances.h"
#include "engine/Command.h"
#include "engine/display/Layout.h"
#include "legacy/iso/projection/IsoProjection.h"
#include "platform/display/RasterImage.h"

#include <cmath>
#include <numbers>

namespace mirel::legacy {
namespace {

using display::RasterImage;

struct BuiltInStyles : Singleton<BuiltInStyles> {
    std::shared_ptr<IsoTileStyle> empty = std::make_shared<IsoTileStyle>(false, 0);
    std::shared_ptr<IsoTileStyle> invalid = std::make_shared<IsoTileStyle>(false, 0);
};

constexpr int SAMPLE_SIDE = 4;

} // namespace

const std::shared_ptr<IsoTileStyle>& IsoTileStyle::EMPTY_TILE() {
    return BuiltInStyles::instance().empty;
}

const std::shared_ptr<IsoTileStyle>& IsoTileStyle::INVALID_TILE() {
    return BuiltInStyles::instance().invalid;
}

IsoTileStyle::IsoTileStyle(bool blocking, std::uint32_t id, int mode)
    : index(id), blocking(blocking), tileMode(mode) {}

Picture IsoTileStyle::getFlatBitmap(int) {
    // Only generateBitmap lowers this flag, so a projection that is set or resized later does not
    // by itself renew art already built.
    if (!_flatCurrent)
        buildFlatArt();
    return _flat;
}

void IsoTileStyle::buildFlatArt() {
    // Raised before the source is checked: a style without art keeps its blank picture and is not
    // rebuilt on every read.
    _flatCurrent = true;
    const int side = _projection ? std::max(1, _projection->tileArtSize) : 1;
    // A picture of the right side is reused, so whoever holds the earlier pointer sees the new
    // art; after a change of side they keep the old picture.
    if (_flat && _flat->width == side)
        _flat->clear();
    else
        _flat = std::make_shared<RasterImage>(side, side);
    const Picture source = getTileAssetBitmapData();
    if (!source || source->width <= 0 || source->height <= 0)
        return;
    // Each axis is scaled on its own, so a 128 by 64 source at side 64 is halved in width only and
    // fills the square.
    _flat->draw(*source, Matrix::scaling(double(side) / source->width, double(side) / source->height));
    if (!_showGrid && !_showBlocking)
        return;

    // A 2-pixel shadow line under a 1-pixel white one, around the square from (2, 2) to (side, side).
    if (_showGrid) {
        // At side 64, outline(1, 2) runs from 1 to 64 and covers pixels 1-2 and 62-63; outline(0,
        // 1) runs from 2 to 64 and covers pixels 2 and 63. The shadow must come first, or it would
        // darken the white line.
        const auto outline = [&](int inner, int width, std::uint32_t argb) {
            const int from = 2 - inner;
            const int to = side - 1 + width - inner;
            RasterImage line(1, 1, argb);
            for (const gpu::PixelRect& edge :
                 {gpu::PixelRect{from, from, to - from, width}, gpu::PixelRect{from, to - width, to - from, width},
                  gpu::PixelRect{from, from, width, to - from}, gpu::PixelRect{to - width, from, width, to - from}})
                _flat->draw(line, Matrix{double(edge.width), 0, 0, double(edge.height), double(edge.x),
                                         double(edge.y)});
        };
        outline(1, 2, 0xB3000000);
        outline(0, 1, 0xFFFFFFFF);
    }
}

void IsoTileStyle::processBitmapData(Picture source, bool grid) {
    originalBitmapData = std::move(source);
    generateBitmap(grid, false);
    _averageKnown = false;
}

void IsoTileStyle::generateBitmap(bool showGrid, bool showBlocking) {
    // The layout is asked now, not when the art is built, so a change in the layout's ids needs
    // another call.
    _showGrid = showGrid && engine::Command::layout().isTileIncluded(index);
    _showBlocking = showBlocking;
    _flatCurrent = false;
}

std::uint32_t IsoTileStyle::averageColor() {
    if (_averageKnown)
        return _averageColor;
    // Without usable art the flag stays down: the caller gets the last colour, at first 0x666666,
    // and the next read tries again.
    const Picture source = getTileAssetBitmapData();
    if (!source || source->width <= 0 || source->height <= 0)
        return _averageColor;
    _averageKnown = true;
    if (index == 0)
        return _averageColor = 0;

    // Shrinking the source to 4 by 4 first means that 16 pixels are read, whatever its size.
    RasterImage sample(SAMPLE_SIDE, SAMPLE_SIDE);
    sample.draw(*source,
                Matrix::scaling(double(SAMPLE_SIDE) / source->width, double(SAMPLE_SIDE) / source->height),
                display::RasterBlend::NORMAL, {}, true);
    std::uint32_t sums[3] = {};
    for (int y = 0; y < SAMPLE_SIDE; ++y) {
        for (int x = 0; x < SAMPLE_SIDE; ++x) {
            const std::uint32_t pixel = sample.getPixel32(x, y);
            sums[0] += pixel >> 16 & 0xFF;
            sums[1] += pixel >> 8 & 0xFF;
            sums[2] += pixel & 0xFF;
        }
    }
    constexpr std::uint32_t COUNT = SAMPLE_SIDE * SAMPLE_SIDE;
    // Each channel is divided before it is shifted: a red sum of 1608 gives 1608 / 16 = 100, the
    // fraction dropped, and lands as 0x640000.
    return _averageColor = sums[0] / COUNT << 16 | sums[1] / COUNT << 8 | sums[2] / COUNT;
}

Picture IsoTileStyle::generateIsoPreview() const {
    auto preview = std::make_shared<RasterImage>(64, 32);
    if (originalBitmapData && originalBitmapData->width > 0 && originalBitmapData->height > 0) {
        // For a 64 by 64 source, (0, 0) lands on (32, 0), (64, 0) on (64, 16), (64, 64) on (32,
        // 32) and (0, 64) on (0, 16). No step looks at the source's size, so a smaller source
        // fills only part of the diamond.
        const Matrix transform = Matrix::scaling(1 / std::numbers::sqrt2, 1 / std::numbers::sqrt2)
                                     .then(Matrix::rotation(std::numbers::pi / 4))
                                     .then(Matrix::scaling(1, 0.5))
                                     .then(Matrix::translation(32, 0));
        preview->draw(*originalBitmapData, transform, display::RasterBlend::NORMAL, {}, true);
    }
    return preview;
}

} // namespace mirel::legacy
