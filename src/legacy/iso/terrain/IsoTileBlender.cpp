/*
 * Lays a neighbour's flat art onto a tile through an alpha mask, so that one style fades into the
 * next. The masks come from one of two sources: four shapes drawn here and turned into sixteen, or
 * a sheet accepted by `read`, which is then used instead. Both are kept at the projection's
 * current art size, so `setUpMasks` has to run again when that changes.
 */
#include "legacy/iso/terrain/IsoTileBlender.h"

#include "legacy/iso/projection/IsoProjection.h"
#include "legacy/iso/terrain/IsoTileStyle.h"
#include "platform/Random.h"
#include "platform/display/RasterImage.h"

#include <cmath>

namespace mirel::legacy {
namespace {

using display::RasterImage;

constexpr int SHEET_CELL = 64;
constexpr int SHEET_COLUMNS = 8;
constexpr int BAND_ROWS = 2;

/// Where each mask lies in a band of the blend sheet: column, row.
constexpr std::array<std::pair<int, int>, IsoTileBlender::MASK_COUNT> SHEET_CELLS = {{
    {4, 0}, {5, 0}, {5, 1}, {4, 1}, // edges
    {7, 1}, {6, 1}, {6, 0}, {7, 0}, // corners
    {2, 0}, {3, 0}, {3, 1}, {2, 1}, // diamonds
    {1, 1}, {0, 1}, {0, 0}, {1, 0}, // small diamonds
}};

// White with the given alpha, clamped first so that rounding cannot spill out of the top byte.
std::uint32_t white(double alpha) {
    return std::uint32_t(std::clamp(alpha, 0.0, 255.0)) << 24 | 0xFFFFFF;
}

/// Turned `quarters` times clockwise.
Picture turned(const RasterImage& source, int quarters) {
    const int side = source.width;
    auto result = std::make_shared<RasterImage>(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int last = side - 1;
            // Looks up the source pixel for each target pixel. With one quarter, target (last, 0)
            // reads source (0, 0), so the top-left corner moves to the top right. The source must
            // be square.
            const auto [sx, sy] = quarters == 1   ? std::pair(y, last - x)
                                  : quarters == 2 ? std::pair(last - x, last - y)
                                                  : std::pair(last - y, x);
            result->at(x, y) = source.at(sx, sy);
        }
    }
    return result;
}

} // namespace

IsoTileBlender::IsoTileBlender(const IsoProjection& projection) : _projection(projection) {
    setUpMasks();
}

void IsoTileBlender::setUpMasks() {
    const int side = std::max(1, _projection.tileArtSize);
    if (!_usesSheet)
        return drawMasks(side);
    // Each 64-pixel cell is scaled to one pixel more than the art's side. For a side of 64 the
    // unit is 65, and the masks of neighbouring cells start 65 pixels apart.
    _sheetUnit = side + 1;
    _scaledSheet = std::make_shared<RasterImage>(SHEET_COLUMNS * _sheetUnit, _variations * BAND_ROWS * _sheetUnit);
    _scaledSheet->draw(*_sheet, Matrix::scaling(_sheetUnit / double(SHEET_CELL), _sheetUnit / double(SHEET_CELL)));
}

void IsoTileBlender::drawMasks(int side) {
    const int half = side / 2;
    // At least 1, because a side of 1 gives a half of 0 and the divisions below need a divisor.
    const double h = std::max(half, 1);
    RasterImage edge(side, side);
    RasterImage corner(side, side);
    RasterImage diamond(side, side, 0xFFFFFFFF);
    RasterImage smallDiamond(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Fades downwards from the top edge: with a side of 64, alpha is 255 in row 0, 128 in
            // row 16 and 8 in row 31.
            if (y < half && x < 2 * half)
                edge.setPixel32(x, y, white(std::ceil((1 - y / h) * 255)));
            const double distance = std::sqrt(double(x * x + y * y));
            if (x < half && y < half && distance <= h)
                corner.setPixel32(x, y, white(std::ceil((1 - distance / h) * 255)));
            // The picture starts opaque, so only the far side of the diagonal is written. With a
            // side of 64, x + y = 66 gives alpha 239, and from 96 on it is 0.
            if (x + y >= side + 2) {
                const double t = std::min(1.0, (x + y - side) / h);
                diamond.setPixel32(x, y, white(255 - std::ceil(t * 255)));
            }
            if (x < half && y < half && x + y <= half)
                smallDiamond.setPixel32(x, y, white(255 - std::ceil((x + y) / h * 255)));
        }
    }
    const RasterImage* bases[] = {&edge, &corner, &diamond, &smallDiamond};
    for (int group = 0; group < 4; ++group) {
        // Index is group × 4 + clockwise quarter turns, starting from the top edge or the top-left
        // corner. `Mask` must keep that order, and `SHEET_CELLS` is indexed by the same values.
        _masks[std::size_t(group * 4)] = std::make_shared<RasterImage>(*bases[group]);
        for (int quarters = 1; quarters < 4; ++quarters)
            _masks[std::size_t(group * 4 + quarters)] = turned(*bases[group], quarters);
    }
}

bool IsoTileBlender::read(const RasterImage& source) {
    const int variations = source.height / (BAND_ROWS * SHEET_CELL);
    // Less than one full band of 128 rows is refused before anything changes, so the masks in use
    // stay.
    if (variations < 1)
        return false;
    const int width = SHEET_COLUMNS * SHEET_CELL;
    const int height = variations * BAND_ROWS * SHEET_CELL;
    RasterImage packed = source;
    // Gutters show in the height: one variation has 2 × 65 = 130 rows, which 64 does not divide.
    if (source.height % SHEET_CELL != 0) {
        // A sheet with a one-pixel gutter after every cell.
        packed = RasterImage(width, height);
        for (int column = 0; column < SHEET_COLUMNS; ++column) {
            for (int row = 0; row < BAND_ROWS * variations; ++row)
                packed.copyPixels(source, {column * (SHEET_CELL + 1), row * (SHEET_CELL + 1), SHEET_CELL, SHEET_CELL},
                                  column * SHEET_CELL, row * SHEET_CELL);
        }
    }
    _sheet = std::make_shared<RasterImage>(width, height);
    // The red channel becomes the coverage; a mask works through its alpha.
    _sheet->copyChannel(packed, {0, 0, width, height}, 0, 0, display::RasterChannel::RED,
                        display::RasterChannel::ALPHA);
    _variations = variations;
    _usesSheet = true;
    // Comes last, since it reads the sheet, the number of variations and the flag set above.
    setUpMasks();
    return true;
}

void IsoTileBlender::blend(Mask which, IsoTileStyle& style, RasterImage& target) {
    const Picture art = style.getFlatBitmap(IsoTileStyle::USAGE_ID_NORMAL);
    if (!art)
        return;
    const int side = std::max(1, _projection.tileArtSize);
    if (!_usesSheet)
        return target.mergePixels(*art, {0, 0, side, side}, 0, 0, _masks[which].get(), 0, 0);
    // Picked anew at each call, so the same boundary can look different after a redraw. The
    // minimum keeps the index in range should the product reach the count.
    const int variation = std::min(_variations - 1, int(platform::Random::next() * _variations));
    const auto [column, row] = SHEET_CELLS[which];
    // Bands are stacked downwards: with a unit of 65, row 1 of variation 1 starts at 65 + 130 =
    // 195.
    target.mergePixels(*art, {0, 0, side, side}, 0, 0, _scaledSheet.get(), column * _sheetUnit,
                       row * _sheetUnit + variation * BAND_ROWS * _sheetUnit);
}

} // namespace mirel::legacy
