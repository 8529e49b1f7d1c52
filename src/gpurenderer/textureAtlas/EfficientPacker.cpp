/*
 * Places rectangles on sheets without overlap, by trying a list of free corners. The packer pads
 * the pictures, offers them, longest side first, to one RectContainer after another, and copies
 * the positions found back into the items. In a container, a placement uses up one corner and adds
 * two, and the sheet doubles when no corner will do.
 */
#include "gpurenderer/textureAtlas/EfficientPacker.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace mirel::gpurenderer {

namespace {

using gpu::PixelRect;

// Edges that merely touch do not count: a rectangle over columns 0 to 4 shares none with one that
// starts at 5.
bool shareColumns(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width;
}

bool shareRows(const PixelRect& a, const PixelRect& b) {
    return a.y < b.y + b.height && b.y < a.y + a.height;
}

} // namespace

void RectContainer::init(int width, int height) {
    _width = width;
    _height = height;
    _area = 0;
    _placed.clear();
    _corners = {{0, 0}};
}

void RectContainer::end() {
    init(0, 0);
    _corners.clear();
}

bool RectContainer::addAtEmptySpotAutoGrow(PixelRect& rect, int maxWidth, int maxHeight) {
    if (rect.width <= 0)
        return true;
    // The sizes tried are local, so a failure leaves the sheet as it was. From 1 x 1, a 5 x 3
    // rectangle is refused up to 4 x 4 and then fits 8 x 4. Doubling from 1 lands exactly on a
    // limit that is a power of two.
    for (int width = _width, height = _height; isOK();) {
        if (addAtEmptySpot(rect, width, height))
            return true;
        const int wider = width < maxWidth ? width * 2 : width;
        const int taller = height < maxHeight ? height * 2 : height;
        if (wider == width && taller == height)
            break;

        const auto fitsWider = [&] { return addAtEmptySpot(rect, wider, height); };
        const auto fitsTaller = [&] { return addAtEmptySpot(rect, width, taller); };
        const bool widenFirst = width < height || (width == height && rect.width >= rect.height);
        if (widenFirst ? fitsWider() || fitsTaller() : fitsTaller() || fitsWider())
            return true;
        width = wider;
        height = taller;
    }
    return false;
}

/// Tries the sheet at that size, which it keeps on success.
bool RectContainer::addAtEmptySpot(PixelRect& rect, int width, int height) {
    const auto corner = std::ranges::find_if(_corners, [&](Corner at) {
        const PixelRect spot{at.x, at.y, rect.width, rect.height};
        const auto overlaps = [&](const PixelRect& other) {
            return shareColumns(spot, other) && shareRows(spot, other);
        };
        return at.x + rect.width <= width && at.y + rect.height <= height &&
               std::ranges::none_of(_placed, overlaps);
    });
    if (corner == _corners.end())
        return false;

    // The corner is read before the erase, which invalidates the iterator.
    rect.x = corner->x;
    rect.y = corner->y;
    _corners.erase(corner);
    slide(rect);

    _width = width;
    _height = height;
    _area += rect.width * rect.height;
    _placed.push_back(rect);
    addCorner({rect.x, rect.y + rect.height});
    addCorner({rect.x + rect.width, rect.y});
    return true;
}

/// Moves the rectangle left or up against its nearest neighbour, whichever way goes further.
void RectContainer::slide(PixelRect& rect) const {
    int left = 0;
    int top = 0;
    for (const auto& other : _placed) {
        if (shareRows(rect, other) && other.x < rect.x)
            left = std::max(left, other.x + other.width);
        if (shareColumns(rect, other) && other.y < rect.y)
            top = std::max(top, other.y + other.height);
    }
    // Moves along one axis, because the other limit was found for the old position and may not
    // hold after the move. At (10, 6) with left 8 and top 0, y goes back by 6 rather than x by 2.
    if (rect.y - top > rect.x - left)
        rect.y = top;
    else
        rect.x = left;
}

void RectContainer::addCorner(Corner corner) {
    const auto distance = [](Corner at) { return at.x + at.y; };
    // The search takes the first corner that fits, so the list has to stay sorted by x + y. Equal
    // corners keep their order of arrival.
    _corners.insert(std::ranges::upper_bound(_corners, distance(corner), {}, distance), corner);
}

std::vector<Sheet> EfficientPacker::pack(Sheet items) {
    std::ranges::stable_sort(items, std::greater(), [](const TextureItem* item) {
        return std::max(item->placement.width, item->placement.height);
    });

    std::vector<RectContainer> containers(1);
    std::vector<Sheet> sheets(1);
    for (auto* item : items) {
        auto& placement = item->placement;
        PixelRect padded{0, 0, placement.width + GAP, placement.height + GAP};
        // With the gap added, a picture may be at most 2047 pixels on a side.
        if (padded.width > SHEET_LIMIT || padded.height > SHEET_LIMIT)
            throw std::runtime_error(fmt::format("ERROR: Subrect is too big to fit in texture!{} {}",
                                                 placement.width, placement.height));

        // Starts over at the first sheet, so that small pictures can fill holes left there. A
        // padded picture within the limit fits the corner of an empty sheet, so the loop ends with
        // a new sheet at the latest.
        std::size_t sheet = 0;
        while (!containers[sheet].addAtEmptySpotAutoGrow(padded, SHEET_LIMIT, SHEET_LIMIT)) {
            if (++sheet == containers.size()) {
                containers.emplace_back();
                sheets.emplace_back();
            }
        }
        placement.x = padded.x;
        placement.y = padded.y;
        sheets[sheet].push_back(item);
    }
    return sheets;
}

} // namespace mirel::gpurenderer
