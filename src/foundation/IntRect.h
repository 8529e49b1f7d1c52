#pragma once

#include "base/Geometry.h"

#include <climits>
#include <vector>

namespace mirel {

/// A rectangle of whole pixels, from (`x1`, `y1`) up to but not including (`x2`, `y2`).
struct IntRect {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;

    /// The inside-out rectangle that the `include` functions grow from.
    static constexpr IntRect getNewEmptyRect() { return {INT_MAX, INT_MAX, -INT_MAX, -INT_MAX}; }

    /// Truncates the corner first, and measures the size from there.
    static IntRect fromRectangle(const Rectangle& rectangle);

    /// Clips the rectangles to `bounds`, drops the empty ones, and folds each into the first later one that
    /// it overlaps. It makes one pass, so a grown rectangle may still overlap an earlier one.
    static void combineRects(std::vector<IntRect>& rectangles, const IntRect& bounds);

    int getWidth() const { return static_cast<int>(static_cast<unsigned>(x2) - static_cast<unsigned>(x1)); }
    int getHeight() const { return static_cast<int>(static_cast<unsigned>(y2) - static_cast<unsigned>(y1)); }
    void setWidth(int width) { x2 = x1 + width; }
    void setHeight(int height) { y2 = y1 + height; }

    Point getPoint() const { return Point(x1, y1); }
    Rectangle rect() const { return Rectangle::fromEdges(x1, y1, x2, y2); }
    Rectangle localRect() const { return Rectangle(0, 0, getWidth(), getHeight()); }

    bool isValid() const { return x2 > x1 && y2 > y1; }
    bool isSimiliar(const IntRect& other) const { return localRect() == other.localRect(); }
    bool containsPoint(Point point) const { return rect().contains(point); }
    bool contains(const IntRect& other) const { return rect().contains(other.rect()); }

    /// A shared edge is no overlap.
    bool doesInterSect(const IntRect& other) const {
        return x1 < other.x2 && other.x1 < x2 && y1 < other.y2 && other.y1 < y2;
    }

    /// Clips to `other`; the result may be inside out.
    void intersect(const IntRect& other);
    void includeRect(const IntRect& other);

    /// The point may become the far corner itself, which the rectangle does not contain.
    void includeSet(int x, int y) { includeRect({x, y, x, y}); }
    void includeY(int y) { includeRect({x1, y, x2, y}); }
    void inflate(int dx, int dy) { *this = {x1 - dx, y1 - dy, x2 + dx, y2 + dy}; }
    void pan(Point offset);

    /// Aligns to a grid of that step, growing so that it still covers what it did.
    void modulate(int step);

    /// Appends the strips of this rectangle that lie outside `target`: left, right, top, bottom.
    void surroundingRects(const IntRect& target, std::vector<IntRect>& strips) const;

    bool operator==(const IntRect&) const = default;
};

} // namespace mirel
