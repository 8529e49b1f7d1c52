/*
 * Packs a rotation into an axis index and an angle byte, and unpacks the two into a key again.
 * quaternionToIndex and angleByte must be given the same key, as each yields half of the code, and
 * getQuatState joins the halves. The axis table is computed once and then only read.
 */
#include "skeleton/math/BitQuat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mirel::skeleton {

void QuatState::clone(const QuatState& key) {
    x = key.x;
    y = key.y;
    z = key.z;
    w = key.w;
}

void QuatState::setState(const Quat4d& q) {
    x = q.x;
    y = q.y;
    z = q.z;
    w = q.w;
}

void LerpState::clone(const LerpState& key) {
    x = key.x;
    y = key.y;
    z = key.z;
}

const BitAngle& BitAngle::instance() {
    static const BitAngle tables;
    return tables;
}

BitAngle::BitAngle() {
    for (int i = 0; i < 256; ++i) {
        quickCos[i] = std::cos(i * 2 * M_PI / 256);
        quickSin[i] = std::sin(i * 2 * M_PI / 256);
    }
}

const BitQuat& BitQuat::instance() {
    static const BitQuat codebook;
    return codebook;
}

BitQuat::BitQuat() : _pset(ENTRIES) {
    const double golden = (1 + std::sqrt(5.0)) / 2;
    for (std::uint32_t i = 0; i < ENTRIES; ++i) {
        // quaternionToIndex inverts this height formula to find its search band, so the two must
        // change together.
        const double y = double(i) / ENTRIES * 2 - 1;
        const double r = std::sqrt(1 - y * y);
        const double phi = i * 2 * M_PI / golden;
        _pset[i] = {r * std::cos(phi), y, r * std::sin(phi)};
    }
}

std::uint32_t BitQuat::quaternionToIndex(const QuatState& key) const {
    // Written as a negation so that a NaN w also returns 0.
    if (!(key.w < 1))
        return 0;
    const double divisor = std::sqrt(1 - key.w);
    Point3d axis{key.x / divisor, key.y / divisor, key.z / divisor};
    axis.normalize();
    if (!std::isfinite(axis.x) || !std::isfinite(axis.y) || !std::isfinite(axis.z))
        return 0;

    const double centre = (axis.y + 1) / 2 * ENTRIES;
    // A level axis, y = 0, searches 32640 to 32895. The end is derived before the start is
    // clamped, so the band shrinks at the poles instead of shifting.
    double start = std::trunc(centre - SEARCH_HALF_WIDTH);
    double end = start + 2 * SEARCH_HALF_WIDTH;
    start = std::max(start, 0.0);
    end = std::min(end, double(ENTRIES));
    return axis.findClosestPointRange(_pset, std::uint32_t(start), std::uint32_t(end));
}

std::uint8_t BitQuat::angleByte(const QuatState& key) {
    const double theta = 2 * std::acos(std::clamp(key.w, -1.0, 1.0));
    // No turn, w = 1, gives 128. A half turn, w = 0, gives 256, which the mask makes 0 and
    // getQuatState reads as minus half a turn.
    return std::uint8_t(toInt64(std::floor((theta + M_PI) / (2 * M_PI) * 256)) & 0xFF);
}

QuatState BitQuat::getQuatState(double percent, std::uint32_t index, std::uint8_t angle) const {
    const double theta = angle / 256.0 * 2 * M_PI - M_PI;
    Quat4d rotation;
    rotation.createFromAxisAngle(axis(index % ENTRIES), theta);
    return {percent, rotation.x, rotation.y, rotation.z, rotation.w};
}

} // namespace mirel::skeleton
