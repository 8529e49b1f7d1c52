#include "foundation/IntRect.h"

#include "base/Numbers.h"

#include <algorithm>
#include <cmath>

namespace mirel {

IntRect IntRect::fromRectangle(const Rectangle& rectangle) {
    const int left = toInt(rectangle.x);
    const int top = toInt(rectangle.y);
    return {left, top, toInt(left + rectangle.width), toInt(top + rectangle.height)};
}

void IntRect::combineRects(std::vector<IntRect>& rectangles, const IntRect& bounds) {
    for (IntRect& rectangle : rectangles)
        rectangle.intersect(bounds);
    std::erase_if(rectangles, [](const IntRect& rectangle) { return !rectangle.isValid(); });

    std::vector<IntRect> combined;
    for (auto current = rectangles.begin(); current != rectangles.end(); ++current) {
        const auto overlaps = [&](const IntRect& other) { return current->doesInterSect(other); };
        if (const auto later = std::find_if(current + 1, rectangles.end(), overlaps);
            later != rectangles.end())
            later->includeRect(*current);
        else
            combined.push_back(*current);
    }
    rectangles = std::move(combined);
}

void IntRect::intersect(const IntRect& other) {
    *this = {std::max(x1, other.x1), std::max(y1, other.y1), std::min(x2, other.x2), std::min(y2, other.y2)};
}

void IntRect::includeRect(const IntRect& other) {
    *this = {std::min(x1, other.x1), std::min(y1, other.y1), std::max(x2, other.x2), std::max(y2, other.y2)};
}

void IntRect::pan(Point offset) {
    *this = {toInt(x1 + offset.x), toInt(y1 + offset.y), toInt(x2 + offset.x), toInt(y2 + offset.y)};
}

void IntRect::modulate(int step) {
    const auto down = [step](double value) { return std::floor(value / step) * step; };
    *this = fromRectangle({down(x1), down(y1), down(getWidth()) + 2 * step, down(getHeight()) + 2 * step});
}

void IntRect::surroundingRects(const IntRect& target, std::vector<IntRect>& strips) const {
    if (target.x1 > x1)
        strips.push_back({x1, y1, target.x1, y2});
    if (target.x2 < x2)
        strips.push_back({target.x2, y1, x2, y2});
    if (target.y1 > y1)
        strips.push_back({target.x1, y1, target.x2, target.y1});
    if (target.y2 < y2)
        strips.push_back({target.x1, target.y2, target.x2, y2});
}

} // namespace mirel
