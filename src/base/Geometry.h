#pragma once

namespace mirel {

struct Point {
    double x = 0;
    double y = 0;

    constexpr Point() = default;
    constexpr Point(double x, double y) : x(x), y(y) {}

    double length() const;
    double distanceTo(Point other) const { return (other - *this).length(); }

    constexpr Point operator+(Point other) const { return {x + other.x, y + other.y}; }
    constexpr Point operator-(Point other) const { return {x - other.x, y - other.y}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point operator*(double factor) const { return {x * factor, y * factor}; }
    constexpr Point operator/(double divisor) const { return {x / divisor, y / divisor}; }
    Point& operator+=(Point other) { return *this = *this + other; }
    Point& operator-=(Point other) { return *this = *this - other; }
    bool operator==(const Point&) const = default;
};

/// Holds its left and top edges, and not its right and bottom ones.
struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    constexpr Rectangle() = default;
    constexpr Rectangle(double x, double y, double width, double height)
        : x(x), y(y), width(width), height(height) {}

    static constexpr Rectangle fromEdges(double left, double top, double right, double bottom) {
        return {left, top, right - left, bottom - top};
    }

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    Point topLeft() const { return {x, y}; }
    Point bottomRight() const { return {right(), bottom()}; }
    Point center() const { return {x + width / 2, y + height / 2}; }
    bool isEmpty() const { return !(width > 0 && height > 0); }

    bool contains(Point point) const;
    bool contains(const Rectangle& other) const;
    bool intersects(const Rectangle& other) const { return !intersection(other).isEmpty(); }

    /// All zero when the two do not overlap.
    Rectangle intersection(const Rectangle& other) const;

    /// An empty rectangle adds nothing to a union.
    Rectangle united(const Rectangle& other) const;

    /// Grown by that much on each side.
    Rectangle inflated(double dx, double dy) const {
        return {x - dx, y - dy, width + 2 * dx, height + 2 * dy};
    }
    Rectangle translated(Point offset) const { return {x + offset.x, y + offset.y, width, height}; }

    bool operator==(const Rectangle&) const = default;
};

/// An affine transform: x' = a x + c y + tx, and y' = b x + d y + ty.
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double x, double y) { return {x, 0, 0, y, 0, 0}; }
    static Matrix rotation(double radians);

    /// This transform followed by `next`.
    Matrix then(const Matrix& next) const;

    /// A transform that flattens the plane has no inverse, and gives one that maps every point to the origin.
    Matrix inverted() const;

    double determinant() const { return a * d - b * c; }
    Point apply(Point point) const {
        return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
    }

    /// The smallest upright rectangle around the transformed one.
    Rectangle apply(const Rectangle& rectangle) const;

    bool operator==(const Matrix&) const = default;
};

} // namespace mirel
