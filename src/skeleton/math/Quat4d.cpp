/*
 * Does the vector, quaternion, Euler angle, colour and 2D matrix arithmetic of the figures. Points
 * are turned by a quaternion, which can be built from an axis or from Euler angles, or by Euler
 * angles directly. Methods that change a value overwrite it in place, so formulas that still need
 * the old values take a copy first or build the whole result before assigning it.
 */
#include "skeleton/math/Quat4d.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace mirel::skeleton {

double Point3d::distanceTo(const Point3d& p) const {
    return std::sqrt((p.x - x) * (p.x - x) + (p.y - y) * (p.y - y) + (p.z - z) * (p.z - z));
}

std::uint32_t Point3d::findClosestPoint(const std::vector<Point3d>& points) const {
    return findClosestPointRange(points, 0, std::uint32_t(points.size()));
}

std::uint32_t Point3d::findClosestPointRange(const std::vector<Point3d>& points, std::uint32_t start,
                                             std::uint32_t end) const {
    end = std::min<std::uint32_t>(end, std::uint32_t(points.size()));
    std::uint32_t best = start;
    double nearest = std::numeric_limits<double>::infinity();
    for (std::uint32_t i = start; i < end; ++i) {
        const auto& p = points[i];
        const double distance = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y) + (p.z - z) * (p.z - z);
        // Strictly less keeps the first of equal points, and a NaN distance never wins. Squared
        // distances rank the points as true ones do, without a root for each.
        if (distance < nearest) {
            nearest = distance;
            best = i;
        }
    }
    return best;
}

void Point3d::combine(const Point3d& p) {
    x += p.x;
    y += p.y;
    z += p.z;
}

void Point3d::scale(double m) {
    x *= m;
    y *= m;
    z *= m;
}

// A zero vector has no direction to keep and becomes NaN.
void Point3d::scaleTo(double length) {
    scale(length / getLength());
}

void Point3d::normalize() {
    scale(1 / getLength());
}

void Point3d::subtract(const Point3d& p) {
    x -= p.x;
    y -= p.y;
    z -= p.z;
}

// All three components are computed from the old values before the assignment stores them; stored
// one by one, y would be computed from the new x.
void Point3d::cross(const Point3d& p) {
    *this = {y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x};
}

double Point3d::getLength() const {
    return std::sqrt(x * x + y * y + z * z);
}

void Cube3d::includePoint(const Point3d& p) {
    // std::min and std::max return their first argument when the comparison fails, so a NaN
    // coordinate leaves the box as it was.
    x1 = std::min(x1, p.x);
    y1 = std::min(y1, p.y);
    z1 = std::min(z1, p.z);
    x2 = std::max(x2, p.x);
    y2 = std::max(y2, p.y);
    z2 = std::max(z2, p.z);
}

bool Quat4d::isValid() const {
    return !std::isnan(w + x + y + z);
}

void Quat4d::createFromAxisAngle(const Point3d& axis, double angle) {
    const double s = std::sin(angle / 2);
    w = std::cos(angle / 2);
    x = axis.x * s;
    y = axis.y * s;
    z = axis.z * s;
}

void Quat4d::clone(const Quat4d& q) {
    x = q.x;
    y = q.y;
    z = q.z;
    w = q.w;
}

void Quat4d::conjugate() {
    x = -x;
    y = -y;
    z = -z;
}

void Quat4d::setScale(double s) {
    x *= s;
    y *= s;
    z *= s;
    w *= s;
}

void Quat4d::product(const Quat4d& q1, const Quat4d& q2) {
    // w is written first and then read again for x, y and z, so an operand that is this object
    // would change midway.
    if (&q1 == this || &q2 == this)
        throw std::logic_error("bad quaternion call");
    w = q1.w * q2.w - q1.x * q2.x - q1.y * q2.y - q1.z * q2.z;
    x = q1.w * q2.x + q1.x * q2.w + q1.y * q2.z - q1.z * q2.y;
    y = q1.w * q2.y - q1.x * q2.z + q1.y * q2.w + q1.z * q2.x;
    z = q1.w * q2.z + q1.x * q2.y - q1.y * q2.x + q1.z * q2.w;
}

void Quat4d::setPoint(Point3d& p, double scale) const {
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0) {
        p = {};
        return;
    }
    p = {x * scale / length, y * scale / length, z * scale / length};
}

void Quat4d::rotatePoint(Point3d& p) const {
    // Each row of the rotation matrix needs the old point. A quarter turn about y, y = w = 0.707,
    // takes (1, 0, 0) to (0, 0, -1).
    const Point3d o = p;
    p.x = (1 - 2 * (y * y + z * z)) * o.x + 2 * (x * y - z * w) * o.y + 2 * (x * z + y * w) * o.z;
    p.y = 2 * (x * y + z * w) * o.x + (1 - 2 * (x * x + z * z)) * o.y + 2 * (y * z - x * w) * o.z;
    p.z = 2 * (x * z - y * w) * o.x + 2 * (y * z + x * w) * o.y + (1 - 2 * (x * x + y * y)) * o.z;
}

// Multiplies q·p·q⁻¹ out in two products. The conjugate equals the inverse only at unit length,
// where the result agrees with rotatePoint.
void Quat4d::rotatePointOld(Point3d& p) const {
    Quat4d point(p.x, p.y, p.z, 0);
    Quat4d inverse = *this;
    inverse.conjugate();
    Quat4d half;
    half.product(*this, point);
    Quat4d whole;
    whole.product(half, inverse);
    p = {whole.x, whole.y, whole.z};
}

void Quat4d::sqrt() {
    w = std::sqrt(0.5);
    x /= 2 * w;
    y /= 2 * w;
    z /= 2 * w;
}

void Quat4d::sqrt2() {
    const double v = std::sqrt(x * x + y * y + z * z);
    // m needs the old w, and k the new one. With y = 3 and w = 4, m is 5, w becomes √4.5 and y
    // √0.5; squaring gives back w = 4.5 - 0.5 = 4.
    const double m = std::sqrt(w * w + v * v);
    w = std::sqrt((m + w) / 2);
    const double k = 1 / (2 * w);
    x *= k;
    y *= k;
    z *= k;
}

void Quat4d::normalize() {
    const double length = std::sqrt(w * w + x * x + y * y + z * z);
    x /= length;
    y /= length;
    z /= length;
    w /= length;
}

void Quat4d::createFromPoint(const Point3d& p) {
    *this = {p.x, p.y, p.z, 0};
}

void Quat4d::createFromDelta(const Point3d& p1, const Point3d& p2) {
    *this = {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z, 0};
}

void Quat4d::createFromEuler(const EulerAngle& e) {
    Quat4d heading, attitude, bank, partial;
    heading.fromHeading(e.heading);
    attitude.fromAttitude(e.attitude);
    bank.fromBank(e.bank);
    // product refuses its own receiver as an operand, hence the separate partial.
    partial.product(heading, attitude);
    product(partial, bank);
}

void Quat4d::identity() {
    *this = {0, 0, 0, 1};
}

void Quat4d::fromAxis(double radians, int axis) {
    // Equals |cos(radians / 2)|, and the component takes the sign to match: 270 degrees gives
    // 0.707 and -0.707, a quarter turn the other way. At a half turn this is 0, and the component
    // is set to 1 rather than divided by zero.
    const double half = std::sqrt(2 + 2 * std::cos(radians)) / 2;
    const double component = half != 0 ? std::sin(radians) / (2 * half) : 1;
    *this = {axis == 0 ? component : 0, axis == 1 ? component : 0, axis == 2 ? component : 0, half};
}

void EulerAngle::fromNormQuaternion(const Quat4d& q) {
    const double sx = q.x * q.x, sy = q.y * q.y, sz = q.z * q.z, sw = q.w * q.w;
    const double unit = sx + sy + sz + sw;
    // Half the sine of the attitude, times unit, so that quaternions of other lengths work too.
    const double test = q.x * q.y + q.z * q.w;
    // Beyond about 86 degrees of attitude, heading and bank turn about nearly the same axis, so
    // the heading takes the whole turn and the bank is 0.
    if (test > 0.499 * unit) {
        heading = 2 * std::atan2(q.x, q.w);
        attitude = M_PI / 2;
        bank = 0;
    } else if (test < -0.499 * unit) {
        heading = -2 * std::atan2(q.x, q.w);
        attitude = -M_PI / 2;
        bank = 0;
    } else {
        heading = std::atan2(2 * q.y * q.w - 2 * q.x * q.z, sx - sy - sz + sw);
        attitude = std::asin(2 * test / unit);
        bank = std::atan2(2 * q.x * q.w - 2 * q.y * q.z, -sx + sy - sz + sw);
    }
}

void EulerAngle::rotatePoint(Point3d& p) const {
    const double ca = std::cos(attitude), sa = std::sin(attitude);
    // The new coordinate waits in a local until the next formula has read the old one; the two
    // turns below do the same.
    const double y1 = p.y * ca + p.z * sa;
    p.z = p.z * ca - p.y * sa;
    p.y = y1;
    const double cb = std::cos(bank), sb = std::sin(bank);
    const double x2 = p.x * cb + p.y * sb;
    p.y = p.y * cb - p.x * sb;
    p.x = x2;
    const double ch = std::cos(heading), sh = std::sin(heading);
    const double x3 = p.x * ch + p.z * sh;
    p.z = p.z * ch - p.x * sh;
    p.x = x3;
}

Color::Color(double color) : src(toUint(color)) {
    const std::int32_t whole = toInt(color);
    r = whole >> 16;
    g = (whole >> 8) & 0xFF;
    b = whole & 0xFF;
}

std::int32_t Color::getFraction(double m) const {
    if (!std::isfinite(m))
        return 0;
    // Red and green drop their fractions before moving up, or half of 255 would spill 128 into
    // green. 0xFF8040 at 0.5 gives 0x7F4020.
    const double red = std::trunc(r * m);
    const double green = std::trunc(g * m);
    return toInt(red * 65536 + green * 256 + b * m);
}

void QMatrix::scale(double sx, double sy) {
    concat({sx, 0, 0, sy, 0, 0});
}

void QMatrix::rotate(double radians) {
    const double cosine = std::cos(radians), sine = std::sin(radians);
    concat({cosine, sine, -sine, cosine, 0, 0});
}

// scale and rotate go through here, so they also act on the translation already in the matrix.
void QMatrix::concat(const QMatrix& m) {
    *this = {a * m.a + b * m.c,          a * m.b + b * m.d,         c * m.a + d * m.c,
             c * m.b + d * m.d,          tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
}

void QMatrix::invert() {
    // A scale of 2 with tx = 10 becomes 0.5 with tx = -5, which takes 12 back to 1.
    const double det = a * d - b * c;
    *this = {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, -(a * ty - b * tx) / det};
}

void QMatrix::transformPoint(Point2d& p) const {
    p = {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

void QMatrix::translate(double dx, double dy) {
    // Earlier scaling leaves dx and dy alone: scale(2, 2) and then translate(5, 0) takes x = 1 to
    // 7.
    tx += dx;
    ty += dy;
}

} // namespace mirel::skeleton
