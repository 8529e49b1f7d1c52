/*
 * Holds the terrain grid, derives a light value per cell from the heights, and chooses which
 * neighbouring styles blend over a tile. Ids lead to styles through `_styles`, and failed lookups
 * fall back to 0, null or `INVALID_TILE`. Blending has two halves: `selectBlendPieces` only reads
 * the grid and returns an ordered list, and `createBlendMap` lays that list on the canvas. The
 * blend masks depend on the projection's art size, so `zoomChanged` has to follow a change of it.
 */
#include "legacy/iso/terrain/IsoMap.h"

#include "base/Numbers.h"
#include "legacy/iso/terrain/CanvasStack.h"
#include "legacy/iso/terrain/IsoTile.h"
#include "legacy/iso/terrain/IsoTileStyle.h"
#include "platform/Random.h"
#include "platform/display/RasterImage.h"

namespace mirel::legacy {
namespace {

using display::RasterImage;
using Mask = IsoTileBlender::Mask;

constexpr std::int32_t NOISE_SEED_FACTOR = 104729;
constexpr double LEVEL_GROUND = 128;
/// The relief kernel: light from the left and the front, shade from behind and the right.
constexpr std::array<double, 9> RELIEF_KERNEL = {0, -1, 0, 2, -2, -1, 0, 2, 0};

/// The eight neighbours of a tile, in the order that the tables below use.
enum Neighbour { TL, T, TR, R, BR, B, BL, L, NEIGHBOUR_COUNT };

/// A corner's edge neighbours, its neighbouring corners, and its pieces.
struct Corner {
    Neighbour corner;
    Neighbour vertical;
    Neighbour horizontal;
    // The two other corners that adjoin this one around the tile. If either has the same key as
    // this corner, the diamond is not used.
    Neighbour beside1;
    Neighbour beside2;
    // Offsets of the cells two columns and two rows away. Together with the corner cell they lie
    // on one diagonal line.
    int farColumn;
    int farRow;
    Mask diamond;
    Mask smallDiamond;
    Mask plain;
};

constexpr Corner CORNERS[] = {
    {TL, T, L, BL, TR, -2, -2, Mask::TOP_LEFT_DIAMOND, Mask::TOP_LEFT_SMALL_DIAMOND, Mask::TOP_LEFT},
    {TR, T, R, BR, TL, 2, -2, Mask::TOP_RIGHT_DIAMOND, Mask::TOP_RIGHT_SMALL_DIAMOND, Mask::TOP_RIGHT},
    {BL, B, L, TL, BR, -2, 2, Mask::BOTTOM_LEFT_DIAMOND, Mask::BOTTOM_LEFT_SMALL_DIAMOND, Mask::BOTTOM_LEFT},
    {BR, B, R, TR, BL, 2, 2, Mask::BOTTOM_RIGHT_DIAMOND, Mask::BOTTOM_RIGHT_SMALL_DIAMOND, Mask::BOTTOM_RIGHT},
};

constexpr std::pair<Neighbour, Mask> EDGES[] = {{T, Mask::TOP}, {B, Mask::BOTTOM}, {L, Mask::LEFT}, {R, Mask::RIGHT}};

} // namespace

// `flagsMap` and `_idMap` take their size from `heightMap`, which must therefore stay declared
// before them. The projection is held by reference and has to outlive the map.
IsoMap::IsoMap(std::uint32_t width, std::uint32_t height, const IsoProjection& projection)
    : width(width), height(height), length(toInt(double(width) * double(height))),
      heightMap(std::size_t(width) * height), flagsMap(std::make_shared<std::vector<std::uint32_t>>(heightMap.size())),
      _projection(projection), _blender(projection),
      _idMap(std::make_shared<std::vector<std::uint32_t>>(heightMap.size())) {}

// The dimensions stay, but ids, flags and heights then read as 0 and `getStyleAt` gives
// `INVALID_TILE`.
void IsoMap::destroy() {
    _styles.clear();
    _idMap.reset();
    flagsMap.reset();
    heightMap.clear();
}

void IsoMap::generateNoiseMaps(std::int32_t seed) {
    const int w = std::max(1, int(std::min<std::uint32_t>(width, PELMORA_LEGACY_NOISE_WIDTH)));
    const int h = std::max(1, int(std::min<std::uint32_t>(height, PELMORA_LEGACY_NOISE_HEIGHT)));
    noiseOne = std::make_shared<RasterImage>(w, h);
    noiseOne->noise(seed);
    noiseTwo = std::make_shared<RasterImage>(w, h);
    // Multiplied as doubles, because the product leaves the 32-bit range once the seed passes
    // 20505; a double still holds it exactly.
    noiseTwo->noise(toInt(double(seed) * NOISE_SEED_FACTOR));
}

double IsoMap::getNoise(int x, int y, int map) const {
    const Picture& image = map == 2 ? noiseTwo : noiseOne;
    if (!image)
        return 0;
    // The noise repeats across the map: x 200 reads column 1. All 24 colour bits form one number,
    // so the highest colour byte weighs most.
    return (image->getPixel32(x % PELMORA_LEGACY_NOISE_WIDTH, y % PELMORA_LEGACY_NOISE_HEIGHT) & 0xFFFFFF) /
           double(0xFFFFFF);
}

void IsoMap::importStyles(const std::vector<std::shared_ptr<IsoTileStyle>>& styles) {
    IsoTileStyle::INVALID_TILE()->setProjection(&_projection);
    IsoTileStyle::EMPTY_TILE()->setProjection(&_projection);
    // The table grows but never shrinks: a shorter list replaces the first entries and leaves the
    // later ones in place. Whatever the list has at 0 gives way to `EMPTY_TILE` below.
    if (_styles.size() < styles.size())
        _styles.resize(styles.size());
    std::ranges::copy(styles, _styles.begin());
    if (_styles.empty())
        _styles.resize(1);
    _styles[0] = IsoTileStyle::EMPTY_TILE();
}

// Writes into the array passed to `setStyleMatrix`, so its other holders see the change. Cells off
// the map or beyond a short array are ignored.
void IsoMap::changeStyleAt(std::uint32_t x, std::uint32_t y, std::uint32_t id) {
    if (_idMap && contains(x, y) && std::size_t(x) + std::size_t(y) * width < _idMap->size())
        (*_idMap)[std::size_t(x) + std::size_t(y) * width] = id;
}

IsoTileStyle* IsoMap::styleOfId(std::uint32_t id) const {
    return id < _styles.size() ? _styles[id].get() : nullptr;
}

IsoTileStyle& IsoMap::getStyleAt(std::uint32_t x, std::uint32_t y) const {
    // Widened before multiplying, since a 32-bit product could wrap to another cell.
    IsoTileStyle* style = contains(x, y) ? styleOfId(idAt(x + (long long)y * width)) : nullptr;
    return style ? *style : *IsoTileStyle::INVALID_TILE();
}

std::uint32_t IsoMap::heightAt(long long index) const {
    return index >= 0 && index < std::ssize(heightMap) ? heightMap[std::size_t(index)] : 0;
}

void IsoMap::setHeight(long long index, std::uint32_t value) {
    if (index >= 0 && index < std::ssize(heightMap))
        heightMap[std::size_t(index)] = value;
}

void IsoMap::setFlags(long long index, std::uint32_t value) {
    if (flagsMap && index >= 0 && index < std::ssize(*flagsMap))
        (*flagsMap)[std::size_t(index)] = value;
}

void IsoMap::zoomChanged(bool grid, bool blocking) {
    // The masks take their size from the projection, so they are made anew here. `INVALID_TILE` is
    // drawn by itself because it need not be in the style table.
    _blender.setUpMasks();
    IsoTileStyle::INVALID_TILE()->generateBitmap(true, true);
    IsoTileStyle::EMPTY_TILE()->generateBitmap(true, true);
    redrawTileStyles(grid, blocking);
}

void IsoMap::redrawTileStyles(bool grid, bool blocking) {
    for (const auto& style : _styles) {
        if (style)
            style->generateBitmap(grid, blocking);
    }
}

void IsoMap::updateLightMap(const std::optional<IntRect>& cells) {
    if (!useVertexLight || width == 0 || height == 0)
        return;
    const IntRect whole{0, 0, int(width), int(height)};
    IntRect area = cells.value_or(whole);
    area.intersect(whole);
    if (!_heightImage) {
        _heightImage = std::make_shared<RasterImage>(int(width), int(height), 0xFF000000);
        _lightImage = std::make_shared<RasterImage>(int(width), int(height), 0xFF000000);
    }
    if (lightMap.size() != heightMap.size())
        lightMap.assign(heightMap.size(), 0);
    for (int y = area.y1; y < area.y2; ++y) {
        for (int x = area.x1; x < area.x2; ++x)
            _heightImage->setPixel32(x, y, 0xFF000000 | (heightMap[std::size_t(x) + std::size_t(y) * width] & 0xFFFFFF));
    }

    // The kernel reads the cells around each one, so a changed height also alters the light of its
    // neighbours. The second clip is needed because the inflated area can reach past the map.
    area.inflate(1, 1);
    area.intersect(whole);
    if (!area.isValid())
        return;
    const gpu::PixelRect pixels{area.x1, area.y1, area.getWidth(), area.getHeight()};
    // The kernel's weights sum to 0, so flat ground yields just the bias of 128. A cell at 130
    // among cells at 128 gives 128 - 2 × 2 = 124.
    _lightImage->applyConvolution(*_heightImage, pixels, area.x1, area.y1, RELIEF_KERNEL, 1, LEVEL_GROUND);
    for (int y = area.y1; y < area.y2; ++y) {
        for (int x = area.x1; x < area.x2; ++x) {
            const std::size_t index = std::size_t(x) + std::size_t(y) * width;
            const double relief = double(_lightImage->getPixel32(x, y) & 0xFF) - LEVEL_GROUND;
            // A relief of -4 brightens by 4 × angleStrength / 255, and a height of 192 adds half
            // of heightStrength. The noise term is drawn again at every update, so even unchanged
            // heights get slightly different light.
            lightMap[index] = -relief * lighter.angleStrength / 255 +
                              (double(heightMap[index]) - LEVEL_GROUND) / LEVEL_GROUND * lighter.heightStrength +
                              (platform::Random::next() - 0.5) * lighter.noiseStrength;
        }
    }
}

// Decided by the style's tile mode; the flag word is not consulted.
bool IsoMap::isSteppedByIndex(long long index) const {
    if (index < 0 || index >= length)
        return false;
    const IsoTileStyle* style = styleOfId(idAt(index));
    return style && style->tileMode == IsoTileStyle::TILE_MODE_STEPPED;
}

bool IsoMap::isStepped(std::uint32_t x, std::uint32_t y, int dx, int dy) const {
    // Signed before adding, so that column 0 with dx -1 becomes -1 and fails `contains` instead of
    // wrapping to a huge column.
    const long long cx = (long long)x + dx;
    const long long cy = (long long)y + dy;
    return contains(cx, cy) && isSteppedByIndex(cx + cy * width);
}

bool IsoMap::createBlendMap(const IsoTile& tile, const IsoTileStyle& style, CanvasStack& canvas) {
    const std::vector<BlendPiece> pieces = selectBlendPieces(tile, style);
    for (const BlendPiece& piece : pieces)
        _blender.blend(piece.mask, *piece.style, *canvas.clone());
    return !pieces.empty();
}

std::vector<IsoMap::BlendPiece> IsoMap::selectBlendPieces(const IsoTile& tile, const IsoTileStyle& style) const {
    if (style.blend == 0 || !blendingOn)
        return {};
    const long long i = tile.index;
    const long long w = width;
    // Must follow the order of `Neighbour`, which indexes this array and the three below.
    const long long indexes[NEIGHBOUR_COUNT] = {i - 1 - w, i - w, i + 1 - w, i + 1, i + 1 + w, i + w, i - 1 + w, i - 1};

    const auto styleAtIndex = [&](long long index) -> IsoTileStyle* {
        return index >= 0 && index < length ? styleOfId(idAt(index)) : nullptr;
    };
    const auto keyOf = [&](long long index, IsoTileStyle* found) {
        // The id decides first and the collection breaks ties, as long as its index stays below
        // 256: id 3 with collection 5 gives 773, still under 1024 for id 4.
        return (long long)idAt(index) * COLLECTION_OFFSET_ID + (collectionBlendOn && found ? found->collectionIndex() : 0);
    };

    IsoTileStyle* styles[NEIGHBOUR_COUNT];
    long long keys[NEIGHBOUR_COUNT];
    bool wants[NEIGHBOUR_COUNT];
    const long long ownKey = keyOf(i, styleAtIndex(i));
    const bool ownStepped = isSteppedByIndex(i);
    bool anyWanted = false;
    for (int n = 0; n < NEIGHBOUR_COUNT; ++n) {
        IsoTileStyle* found = styleAtIndex(indexes[n]);
        const bool leftSide = n == TL || n == L || n == BL;
        const bool rightSide = n == TR || n == R || n == BR;
        // In a row-major grid, the cell before column 0 is the last one of the previous row, which
        // is no neighbour.
        if ((leftSide && tile.worldX == 0) || (rightSide && tile.worldX + 1 == width))
            found = nullptr;
        styles[n] = found;
        keys[n] = keyOf(indexes[n], found);
        // Stepped and sloped ground do not blend into each other, and a neighbour with blend 0
        // never spreads.
        const std::uint32_t gate = found && isSteppedByIndex(indexes[n]) == ownStepped ? found->blend : 0;
        // Strictly lower, so equal keys blend neither way. Between ids 2 and 5 without
        // collections, 512 < 1280 puts the piece on the tile with id 2.
        wants[n] = ownKey < keys[n] && found && gate != 0;
        anyWanted = anyWanted || wants[n];
    }
    if (!anyWanted)
        return {};

    std::vector<BlendPiece> pieces;
    for (const Corner& corner : CORNERS) {
        const Neighbour k = corner.corner;
        if (!wants[k])
            continue;
        const Neighbour v = corner.vertical;
        const Neighbour h = corner.horizontal;
        // One style wraps round this corner and stops there. With T, L and TL at 1280 and TR and
        // BL at 512, a single top-left diamond replaces the top and left strips; clearing both
        // flags keeps the edge loop from laying them too.
        if (wants[v] && wants[h] && keys[h] == keys[v] && keys[k] == keys[h] && keys[k] != keys[corner.beside1] &&
            keys[k] != keys[corner.beside2]) {
            pieces.push_back({corner.diamond, keys[k], styles[k]});
            wants[v] = false;
            wants[h] = false;
        } else if (keys[k] != keys[v] && keys[k] != keys[h]) {
            // The corner touches the tile only at its point. For TL, if the cells (x - 2, y) and
            // (x, y - 2) share its key, the style runs past as a diagonal line and gets the small
            // diamond. A corner that matches just one edge gets no piece.
            const long long far1 = i + corner.farColumn;
            const long long far2 = i + corner.farRow * w;
            const bool ringed = keyOf(far1, styleAtIndex(far1)) == keys[k] && keyOf(far2, styleAtIndex(far2)) == keys[k];
            pieces.push_back({ringed ? corner.smallDiamond : corner.plain, keys[k], styles[k]});
        }
    }
    for (const auto& [edge, mask] : EDGES) {
        if (wants[edge])
            pieces.push_back({mask, keys[edge], styles[edge]});
    }
    // Higher keys are laid later and end on top. Stability keeps corners before edges within one
    // key.
    std::ranges::stable_sort(pieces, {}, &BlendPiece::key);
    return pieces;
}

} // namespace mirel::legacy
