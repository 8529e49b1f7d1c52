/*
 * Holds a picture's size and the source of its content, and answers which parts of it are
 * transparent or wholly opaque without going back to the pixels. `findInk` reads the pixels once
 * into flags and boxes for cells of 16 texels, and every question is answered from those. An empty
 * `_ink` means that nothing is known: the questions test it first, and `replace` empties it.
 * Answers kept from earlier questions hold for one content, so `findInk` drops them before it
 * notes another.
 */
#include "platform/gpu/BaseTexture.h"

#include "platform/gpu/Renderer.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace mirel::gpu {
namespace {

std::uint64_t nextSerial() {
    // Textures are made on the game's thread, and on the threads that inflate atlas sheets.
    static std::atomic<std::uint64_t> serial = 0;
    // Counts from 1, and being atomic gives no two textures the same serial, whichever threads
    // make them.
    return ++serial;
}

} // namespace

BaseTexture::BaseTexture(Pixels pixels, bool mipmapped) : BaseTexture(0, 0, PixelSource(), mipmapped) {
    // `replace` sets the real size over the 0 by 0 passed on above; no renderer holds the texture
    // yet, so its release does nothing.
    replace(std::move(pixels));
}

BaseTexture::BaseTexture(int width, int height, PixelSource source, bool mipmapped)
    : _width(width), _height(height), _mipmapped(mipmapped), _source(std::move(source)),
      _serial(nextSerial()) {}

BaseTexture::BaseTexture(int width, int height, PatchSource patches, bool mipmapped)
    : _width(width), _height(height), _mipmapped(mipmapped), _patches(std::move(patches)),
      _serial(nextSerial()) {}

BaseTexture::~BaseTexture() {
    release();
}

BaseTexture::PatchSource BaseTexture::patchesInTurn(int height,
                                                    std::function<void(const PatchSink&)> patches) {
    return [height, patches = std::move(patches)](const PatchSink& sink, int bandRows) {
        if (bandRows <= 0)
            return patches(sink);
        // For a height of 150 and bands of 64 rows, `patches` runs three times, from rows 0, 64
        // and 128, and each run passes on just what falls in its band.
        for (int top = 0; top < height; top += bandRows)
            patches([&](const PixelRect& area, const std::uint32_t* pixels) {
                cutToBand(area, pixels, top, bandRows, sink);
            });
    };
}

void BaseTexture::cutToBand(const PixelRect& area, const std::uint32_t* pixels, int top, int rows,
                            const PatchSink& sink) {
    const int first = std::max(area.y, top);
    const int end = std::min(area.y + area.height, top + rows);
    if (end <= first || area.width <= 0)
        return;
    // Skips the rows above the band: an area from row 10, 20 high, cut to the 16 rows from 16,
    // gives rows 16 to 29, starting 6 rows into its pixels.
    sink({area.x, first, area.width, end - first},
         pixels + std::size_t(first - area.y) * std::size_t(area.width));
}

void BaseTexture::findInk(const Pixels& pixels) {
    _inkAnswers.clear();
    _exactInkAnswers.clear();
    _opaqueAnswers.clear();
    _ink.clear();
    _opaqueInset.reset();
    // Pixels of another size would put the flags on the wrong texels, so the ink then stays
    // unknown.
    if (pixels.width != _width || pixels.height != _height || pixels.data.empty())
        return;
    // Rounded up, so that a part cell at the right or bottom edge counts too: a width of 40 takes
    // 3 columns.
    _inkColumns = (_width + INK_CELL - 1) / INK_CELL;
    const int rows = (_height + INK_CELL - 1) / INK_CELL;
    _ink.assign(std::size_t(_inkColumns) * std::size_t(rows), false);
    // Cells begin as opaque and lose the flag at the first row that is not; the boxes begin inside
    // out, so that the first ink sets every side.
    _opaque.assign(_ink.size(), true);
    _inkBoxes.assign(_ink.size(), {INK_CELL, INK_CELL, 0, 0});
    // The deepest texel from the nearest edge that is not wholly opaque, while none lies deeper than the rim.
    int deepest = -1;
    bool rimOnly = true;
    for (int y = 0; y < _height; ++y) {
        const std::uint32_t* row = pixels.data.data() + std::size_t(y) * std::size_t(_width);
        for (int column = 0; column < _inkColumns; ++column) {
            const int begin = column * INK_CELL;
            const int end = std::min(_width, begin + INK_CELL);
            const std::size_t cell =
                std::size_t(y / INK_CELL) * std::size_t(_inkColumns) + std::size_t(column);
            if (noteRowOfCell(row, begin, end, y % INK_CELL, cell))
                continue;
            _opaque[cell] = false;
            if (rimOnly)
                rimOnly = withinRim(row, begin, end, y, deepest);
        }
    }
    // With no texel short of opaque `deepest` is still -1 and the inset 0; with one at depth 1 the
    // inset is 2. Once a texel lies deeper than the rim, the inset stays unset.
    if (rimOnly)
        _opaqueInset = deepest + 1;
}

bool BaseTexture::noteRowOfCell(const std::uint32_t* row, int begin, int end, int rowInCell,
                                std::size_t cell) {
    std::uint32_t any = 0;
    std::uint32_t all = 0xFF000000;
    for (int x = begin; x < end; ++x) {
        // One pass settles both questions: `any` stays 0 only if every texel is 0, and the top
        // byte of `all` stays 0xFF only if every alpha is 0xFF.
        any |= row[x];
        all &= row[x];
    }
    if (any != 0) {
        _ink[cell] = true;
        int first = begin;
        // Neither this search nor the one from the right needs a bound, since `any` has shown that
        // a texel other than 0 lies between `begin` and `end`.
        while (row[first] == 0)
            ++first;
        int last = end - 1;
        while (row[last] == 0)
            --last;
        auto& [left, top, right, bottom] = _inkBoxes[cell];
        left = std::min<std::uint8_t>(left, std::uint8_t(first - begin));
        right = std::max<std::uint8_t>(right, std::uint8_t(last + 1 - begin));
        top = std::min<std::uint8_t>(top, std::uint8_t(rowInCell));
        // Needs no maximum, as `findInk` goes through the rows from the top down.
        bottom = std::uint8_t(rowInCell + 1);
    }
    return (all & 0xFF000000) == 0xFF000000;
}

bool BaseTexture::withinRim(const std::uint32_t* row, int begin, int end, int y, int& deepest) const {
    const int fromTopOrBottom = std::min(y, _height - 1 - y);
    bool rimOnly = true;
    for (int x = begin; x < end && rimOnly; ++x) {
        if ((row[x] & 0xFF000000) == 0xFF000000)
            continue;
        // Edge texels have depth 0: in a picture 100 wide, a texel at x 98 has depth 1 at most,
        // which is still within a `RIM` of 2.
        const int depth = std::min({fromTopOrBottom, x, _width - 1 - x});
        rimOnly = depth < RIM;
        deepest = std::max(deepest, depth);
    }
    return rimOnly;
}

bool BaseTexture::opaqueToTheTexel(const PixelRect& texels) const {
    const PixelRect opaque = opaqueToTheTexelWithin(texels);
    // Clipping can only shrink the rectangle, so an equal size means that nothing was cut off.
    return opaque.width > 0 && opaque.height > 0 && opaque.width == texels.width &&
           opaque.height == texels.height;
}

PixelRect BaseTexture::opaqueToTheTexelWithin(const PixelRect& texels) const {
    if (!_opaqueInset || _ink.empty() || texels.width <= 0 || texels.height <= 0)
        return {};
    const int inset = *_opaqueInset;
    // With an inset of 1, a question about the whole of a 64 by 64 picture gives 62 by 62 texels
    // from 1, 1.
    const int left = std::max(texels.x, inset);
    const int top = std::max(texels.y, inset);
    const int right = std::min(texels.x + texels.width, _width - inset);
    const int bottom = std::min(texels.y + texels.height, _height - inset);
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

std::optional<PixelRect> BaseTexture::exactInkWithin(const PixelRect& texels) const {
    if (_ink.empty() || _inkBoxes.size() != _ink.size())
        return std::nullopt;
    if (const PixelRect* known = _exactInkAnswers.find(texels))
        return *known;
    PixelRect& answer = _exactInkAnswers.keep(texels);
    const auto [left, top, right, bottom] = cellsOf(texels);
    // Starts inside out, so that without any ink the left stays past the right and the answer is
    // empty.
    int inkLeft = texels.x + texels.width;
    int inkTop = texels.y + texels.height;
    int inkRight = texels.x;
    int inkBottom = texels.y;
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) {
            const std::size_t cell = std::size_t(row) * std::size_t(_inkColumns) + std::size_t(column);
            if (!_ink[cell])
                continue;
            const auto& box = _inkBoxes[cell];
            // Boxes count from their cell's corner: in column 1, a box from 3 to 10 spans texels
            // 19 to 26, which are then clipped to `texels`.
            inkLeft = std::min(inkLeft, std::max(texels.x, column * INK_CELL + box[0]));
            inkTop = std::min(inkTop, std::max(texels.y, row * INK_CELL + box[1]));
            inkRight = std::max(inkRight, std::min(texels.x + texels.width, column * INK_CELL + box[2]));
            inkBottom = std::max(inkBottom, std::min(texels.y + texels.height, row * INK_CELL + box[3]));
        }
    }
    answer = inkLeft < inkRight && inkTop < inkBottom
                 ? PixelRect{inkLeft, inkTop, inkRight - inkLeft, inkBottom - inkTop}
                 : PixelRect{};
    return answer;
}

bool BaseTexture::opaqueWithin(const PixelRect& texels) const {
    if (_ink.empty() || _opaque.size() != _ink.size() || texels.width <= 0 || texels.height <= 0)
        return false;
    const auto [left, top, right, bottom] = cellsOf(texels);
    for (int row = top; row < bottom; ++row)
        for (int column = left; column < right; ++column)
            if (!_opaque[std::size_t(row) * std::size_t(_inkColumns) + std::size_t(column)])
                return false;
    // A question that touches no cell, such as one beyond the texture, has passed the loop
    // untested and must not count as opaque.
    return left < right && top < bottom;
}

const std::vector<PixelRect>& BaseTexture::opaqueAreasWithin(const PixelRect& texels) const {
    static const std::vector<PixelRect> none;
    if (_ink.empty() || _opaque.size() != _ink.size() || texels.width <= 0 || texels.height <= 0)
        return none;
    if (const auto* known = _opaqueAnswers.find(texels))
        return *known;
    // The reference lasts only until a later question of this kind, whose `keep` may move the kept
    // answers or write over this one.
    auto& areas = _opaqueAnswers.keep(texels);
    const auto [left, top, right, bottom] = cellsOf(texels);
    const auto opaque = [&](int row, int column) {
        return _opaque[std::size_t(row) * std::size_t(_inkColumns) + std::size_t(column)];
    };
    areas = rectanglesOfCells(left, top, right, bottom, INK_CELL, _width, _height, opaque);
    return areas;
}

std::array<int, 4> BaseTexture::cellsOf(const PixelRect& texels) const {
    // Divides by `_inkColumns`, which is 0 until ink was first noted, so callers make sure that
    // `_ink` is not empty before they come here.
    const int rows = int(_ink.size()) / _inkColumns;
    // Starts round down and ends round up, so cells touched in part are included: texels 20 to 39
    // give columns 1 up to, but not including, 3.
    return {std::clamp(texels.x / INK_CELL, 0, _inkColumns), std::clamp(texels.y / INK_CELL, 0, rows),
            std::clamp((texels.x + texels.width + INK_CELL - 1) / INK_CELL, 0, _inkColumns),
            std::clamp((texels.y + texels.height + INK_CELL - 1) / INK_CELL, 0, rows)};
}

std::optional<PixelRect> BaseTexture::inkWithin(const PixelRect& texels) const {
    if (_ink.empty())
        return std::nullopt;
    if (const auto* known = _inkAnswers.find(texels))
        return *known;
    auto& answer = _inkAnswers.keep(texels);
    const auto [left, top, right, bottom] = cellsOf(texels);
    int inkLeft = right;
    int inkTop = bottom;
    int inkRight = left;
    int inkBottom = top;
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) {
            if (!_ink[std::size_t(row) * std::size_t(_inkColumns) + std::size_t(column)])
                continue;
            inkLeft = std::min(inkLeft, column);
            inkRight = std::max(inkRight, column + 1);
            inkTop = std::min(inkTop, row);
            inkBottom = std::max(inkBottom, row + 1);
        }
    }
    // Testing the columns is enough, since a cell with ink widens both directions. The answer is
    // in whole cells, so it can reach past `texels` and past the texture: a width of 40 may give a
    // right edge of 48.
    answer = inkLeft < inkRight ? PixelRect{inkLeft * INK_CELL, inkTop * INK_CELL,
                                            (inkRight - inkLeft) * INK_CELL, (inkBottom - inkTop) * INK_CELL}
                                : PixelRect{};
    return answer;
}

std::unique_ptr<BaseTexture> BaseTexture::renderTarget(int width, int height) {
    return std::make_unique<BaseTexture>(width, height, PixelSource(), false);
}

void BaseTexture::replace(Pixels pixels) {
    // Comes first, so that the renderer lets go of the old content while the texture still has its
    // old size.
    release();
    ++_version;
    ++_changeCount;
    _ink.clear();
    _opaque.clear();
    _opaqueInset.reset();
    _width = pixels.width;
    _height = pixels.height;
    _patches = nullptr;
    // The source gives its pixels away, so it can be asked for them only once. The size is read
    // above, before they move in here.
    _source = [pixels = std::move(pixels)]() mutable { return std::move(pixels); };
}

void BaseTexture::release() {
    if (!_renderer)
        return;
    // Raised only for a texture that a renderer holds; letting go of one that never went up
    // changes nothing drawn.
    ++_changeCount;
    _renderer->release(*this);
}

} // namespace mirel::gpu
