#pragma once

#include "base/Geometry.h"
#include "base/Numbers.h"

#include <cstdint>
#include <vector>

/// The numbers of the stick-figure library. Model space has y up; a figure's facing turns it about +y. Angles
/// are radians. Quaternions are x, y, z, w with w the scalar part, and a product a·b turns by b first.
/// Everything works in place on the receiver and allocates nothing.
namespace mirel::skeleton {

struct Point3d {
    double x = 0;
    double y = 0;
    double z = 0;

    double distanceTo(const Point3d& p) const;
    /// The nearest by squared distance, the first of equals; 0 for none.
    std::uint32_t findClosestPoint(const std::vector<Point3d>& points) const;
    /// Over start ≤ i < end; start when the range is empty or no distance is a number.
    std::uint32_t findClosestPointRange(const std::vector<Point3d>& points, std::uint32_t start,
                                        std::uint32_t end) const;
    Point3d copy() const { return *this; }
    void combine(const Point3d& p);
    void scale(double m);
    void scaleTo(double length);
    /// A zero vector becomes NaN.
    void normalize();
    void clone(const Point3d& p) { *this = p; }
    void subtract(const Point3d& p);
    double dot(const Point3d& p) const { return x * p.x + y * p.y + z * p.z; }
    void cross(const Point3d& p);
    double getLength() const;
};

/// A projected screen position; NaN until written.
struct Point2d {
    double x = NOT_A_NUMBER;
    double y = NOT_A_NUMBER;
};

/// An axis-aligned box, the single point at the origin when new, so that every box grown from it holds the
/// origin.
struct Cube3d {
    double x1 = 0, y1 = 0, z1 = 0;
    double x2 = 0, y2 = 0, z2 = 0;

    void includePoint(const Point3d& p);
};

struct EulerAngle;

class Quat4d {
public:
    double x = 0;
    double y = 0;
    double z = 0;
    double w = 1;

    Quat4d() = default;
    Quat4d(double x, double y, double z, double w) : x(x), y(y), z(z), w(w) {}
    virtual ~Quat4d() = default;
    Quat4d(const Quat4d&) = default;
    Quat4d& operator=(const Quat4d&) = default;

    /// False when any component is NaN.
    bool isValid() const;
    /// The axis is taken as it is: a unit vector is expected.
    void createFromAxisAngle(const Point3d& axis, double angle);
    void clone(const Quat4d& q);
    void conjugate();
    void setScale(double s);
    /// this = q1·q2. Throws "bad quaternion call" when either is this very object.
    void product(const Quat4d& q1, const Quat4d& q2);
    /// p = the vector part scaled to `scale`; the zero point for a zero vector part.
    void setPoint(Point3d& p, double scale) const;
    /// Turns p by this rotation, taken to be of unit length.
    void rotatePoint(Point3d& p) const;
    void rotatePointOld(Point3d& p) const;
    /// The root of a quaternion whose w is 0: a half turn becomes a quarter turn.
    void sqrt();
    /// The general root; needs a vector part that is not zero.
    void sqrt2();
    void normalize();
    void createFromPoint(const Point3d& p);
    void createFromDelta(const Point3d& p1, const Point3d& p2);
    /// Bank first, then attitude, then heading.
    void createFromEuler(const EulerAngle& e);
    /// Rotations about x, y and z, always written with w ≥ 0.
    void fromBank(double radians) { fromAxis(radians, 0); }
    void fromHeading(double radians) { fromAxis(radians, 1); }
    void fromAttitude(double radians) { fromAxis(radians, 2); }
    void identity();

private:
    void fromAxis(double radians, int axis);
};

/// Heading about y, attitude about z, bank about x.
struct EulerAngle {
    double heading = 0;
    double attitude = 0;
    double bank = 0;

    void fromNormQuaternion(const Quat4d& q);
    void identity() { heading = attitude = bank = 0; }
    /// −attitude about x, then −bank about z, then +heading about y.
    void rotatePoint(Point3d& p) const;
};

/// A 24-bit colour split into channels, for shading by depth.
struct Color {
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;
    std::uint32_t src = 0;

    explicit Color(double color);
    /// Each channel times m, truncated; not clamped, so a factor above 1 can carry into the next channel.
    /// A factor that is not finite gives black.
    std::int32_t getFraction(double m) const;
};

/// A 2D affine matrix: (x, y) maps to (a·x + c·y + tx, b·x + d·y + ty). Concatenating m applies this first.
struct QMatrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    void scale(double sx, double sy);
    void rotate(double radians);
    void concat(const QMatrix& m);
    void clone(const QMatrix& m) { *this = m; }
    /// A singular matrix gives fields that are not finite.
    void invert();
    void identity() { *this = {}; }
    void transformPoint(Point2d& p) const;
    void translate(double dx, double dy);
    /// The drawing surface's form.
    Matrix getMatrix() const { return {a, b, c, d, tx, ty}; }
};

} // namespace mirel::skeleton
