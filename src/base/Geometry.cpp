/*
 * Does the arithmetic of points, upright rectangles and affine transforms that is too long for the
 * header. Each function returns a new value and changes neither operand.
 */
#include "base/Geometry.h"

#include <algorithm>
#include <cmath>

namespace mirel {

double Point::length() const {
    return std::sqrt(x * x + y * y);
}

bool Rectangle::contains(Point point) const {
    return point.x >= x && point.x < right() && point.y >= y && point.y < bottom();
}

// Shared edges count as inside, so a rectangle contains itself.
bool Rectangle::contains(const Rectangle& other) const {
    return other.x >= x && other.right() <= right() && other.y >= y && other.bottom() <= bottom();
}

Rectangle Rectangle::intersection(const Rectangle& other) const {
    // Rectangles that lie apart give a negative size here: x 0 to 2 and 5 to 7 give left 5, width
    // -3, which counts as empty.
    const auto overlap = fromEdges(std::max(x, other.x), std::max(y, other.y),
                                   std::min(right(), other.right()), std::min(bottom(), other.bottom()));
    return overlap.isEmpty() ? Rectangle() : overlap;
}

Rectangle Rectangle::united(const Rectangle& other) const {
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    return fromEdges(std::min(x, other.x), std::min(y, other.y), std::max(right(), other.right()),
                     std::max(bottom(), other.bottom()));
}

Matrix Matrix::rotation(double radians) {
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

// Order matters: scaling by 2 and then moving by 3 takes x = 1 to 5, the reverse to 8.
Matrix Matrix::then(const Matrix& next) const {
    const Point origin = next.apply(Point(tx, ty));
    return {a * next.a + b * next.c,
            a * next.b + b * next.d,
            c * next.a + d * next.c,
            c * next.b + d * next.d,
            origin.x,
            origin.y};
}

Matrix Matrix::inverted() const {
    const double det = determinant();
    if (det == 0)
        return scaling(0, 0);
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

// Follows the two edge vectors from the moved corner; their negative parts pull the corner back. A
// quarter turn of a 4 by 2 rectangle at the origin gives x -2, y 0, width 2, height 4.
Rectangle Matrix::apply(const Rectangle& rectangle) const {
    const Point origin = apply(rectangle.topLeft());
    const Point across = Point(a, b) * rectangle.width;
    const Point down = Point(c, d) * rectangle.height;
    return {origin.x + std::min(across.x, 0.0) + std::min(down.x, 0.0),
            origin.y + std::min(across.y, 0.0) + std::min(down.y, 0.0), std::abs(across.x) + std::abs(down.x),
            std::abs(across.y) + std::abs(down.y)};
}

} // namespace mirel
