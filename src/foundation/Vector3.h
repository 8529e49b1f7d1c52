/*
 * Holds three doubles with value arithmetic: +, - and * build new vectors, while += and
 * normalize() change the vector itself.
 */
#pragma once

namespace mirel {

struct Vector3 {
    double x = 0;
    double y = 0;
    double z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(double x, double y, double z = 0) : x(x), y(y), z(z) {}

    // `t` is not clamped: 0 gives `start`, 1 gives `end`, and 1.5 overshoots by half the distance.
    static constexpr Vector3 lerp(const Vector3& start, const Vector3& end, double t) {
        return start + (end - start) * t;
    }

    double dot(const Vector3& other) const { return x * other.x + y * other.y + z * other.z; }
    double lengthSq() const { return dot(*this); }
    double length() const;

    /// A vector of length 0 stays as it is.
    void normalize();

    constexpr Vector3 operator+(const Vector3& other) const {
        return {x + other.x, y + other.y, z + other.z};
    }
    constexpr Vector3 operator-(const Vector3& other) const {
        return {x - other.x, y - other.y, z - other.z};
    }
    constexpr Vector3 operator*(double factor) const { return {x * factor, y * factor, z * factor}; }
    Vector3& operator+=(const Vector3& other) { return *this = *this + other; }
    // Compares component by component with no tolerance for rounding.
    bool operator==(const Vector3&) const = default;
};

} // namespace mirel
