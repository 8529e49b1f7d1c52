#pragma once

#include "skeleton/math/Quat4d.h"

#include <array>

namespace mirel::skeleton {

/// A rotation key of a motion clip: reached at `percent` of the clip's duration.
struct QuatState {
    double percent = NOT_A_NUMBER;
    double x = 0;
    double y = 0;
    double z = 0;
    double w = 1;

    /// The same rotation, with no time.
    QuatState copy() const { return {NOT_A_NUMBER, x, y, z, w}; }
    void clone(const QuatState& key);
    void setState(const Quat4d& q);
    Quat4d quaternion() const { return {x, y, z, w}; }
};

/// A root-translation key of a motion clip, in model units.
struct LerpState {
    double percent = NOT_A_NUMBER;
    double x = 0;
    double y = 0;
    double z = 0;

    LerpState copy() const { return {NOT_A_NUMBER, x, y, z}; }
    void clone(const LerpState& key);
};

/// Angles in 256 steps of a turn, for drawing arcs without trigonometry. Callers wrap their indices.
class BitAngle {
public:
    static const BitAngle& instance();

    std::array<double, 256> quickCos{};
    std::array<double, 256> quickSin{};

private:
    BitAngle();
};

/// The codebook of compressed clips: 65,536 unit axes on a spiral from the south pole to the north, so that an
/// axis's height grows evenly with its index. A key is an axis index and a byte angle.
class BitQuat {
public:
    static constexpr std::uint32_t ENTRIES = 65536;
    static constexpr std::uint32_t SEARCH_HALF_WIDTH = 128;

    /// Built at the first call.
    static const BitQuat& instance();

    /// The nearest axis in the band of 256 entries around the key's height; 0 for a key with no axis.
    std::uint32_t quaternionToIndex(const QuatState& key) const;
    /// The angle in 1/256 turns, offset by half a turn; a half turn or more wraps to the same rotation.
    static std::uint8_t angleByte(const QuatState& key);
    QuatState getQuatState(double percent, std::uint32_t index, std::uint8_t angle) const;

    const Point3d& axis(std::uint32_t index) const { return _pset.at(index); }

private:
    BitQuat();

    std::vector<Point3d> _pset;
};

} // namespace mirel::skeleton
