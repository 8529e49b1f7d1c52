#pragma once

#include "base/OrderedMap.h"
#include "skeleton/math/BitQuat.h"
#include "skeleton/stickPeople/src/ByteBuffer.h"

#include <memory>

namespace mirel::skeleton {

class Figure;

using RotationKeys = std::vector<QuatState>;
using RootKeys = std::vector<LerpState>;

/// A position that moves through timed keys, each reached at a fraction of a duration. The keys are shared
/// with the clip and never changed. Times are the application's milliseconds.
class LerpingPoint3d : public Point3d {
public:
    /// Starts from where the point is now towards the first key.
    void setSequence(std::shared_ptr<const RootKeys> keys, double startTime, double duration, double scale = 1);
    void update(double ms);
    /// Jumps to the end of the running segment and stops.
    void endLerping();
    /// Stops where it is.
    void resetLerps();

    bool isLerping() const { return _isLerping; }
    void setPosition(const Point3d& p) { Point3d::clone(p); }

private:
    void advance(double p);

    double _scale = 1;
    std::size_t _nextKey = 0;
    bool _isLerping = false;
    LerpState _startKey;
    LerpState _endKey;
    std::shared_ptr<const RootKeys> _keys;
    double _segmentLength = 0;
    double _duration = 0;
    double _startTime = 0;
};

/// A rotation that moves through timed keys by spherical interpolation, along the shorter arc.
class SlerpingQuaternion : public Quat4d {
public:
    void setSequence(std::shared_ptr<const RotationKeys> keys, double startTime, double duration);
    void update(double ms);
    void endSlerping();
    void resetSlerps();
    /// Turns about +y to `radians` over the delay, from where it is now.
    void twist(double radians, double delayMs);

    bool isSlerping() const { return _isSlerping; }
    void setRotation(const Quat4d& q) { Quat4d::clone(q); }

private:
    void defineSegment();
    void advance(double p);
    void takeEnd();

    double _duration = 0;
    double _startTime = 0;
    std::size_t _nextKey = 0;
    bool _isSlerping = false;
    QuatState _startKey;
    QuatState _endKey;
    std::shared_ptr<const RotationKeys> _keys;
    double _segmentLength = 0;
    double _halfAngle = 0;
    double _sinHalfAngle = 0;
    bool _stable = false;
};

/// A motion clip: rotation keys by joint label and the hip's translation keys, at fractions of its duration.
/// One clip is shared by every figure that plays it; playing never changes it.
class Sequence : public ISerialize {
public:
    static constexpr double DEFAULT_DURATION = 10000;
    static constexpr std::string_view END_MARKER = "LERP";

    void clear();
    /// Hands the keys to the figure's nodes. A clip without a duration gets the default, and keeps it.
    void apply(Figure& figure, double startTime, bool clear = false);
    void addRotationAdjustment(const std::string& label, const QuatState& key);
    void rootOffset(const LerpState& key);
    void setDuration(std::uint32_t ms) { _duration = ms; }
    std::uint32_t getDuration() const { return _duration; }

    /// The compressed form: three bytes a rotation key, six a root key. Every joint is written with as many
    /// keys as there are root keys, the last one repeated where a joint has fewer.
    void serialize(ByteBuffer& buffer) const override;
    /// Fails as a whole on data that ends early or whose counts do not fit it.
    Result<> deserialize(ByteBuffer& buffer) override;

    double defaultDuration = DEFAULT_DURATION;
    double animCorrection = 0;
    OrderedMap<std::shared_ptr<RotationKeys>> jointRotation;
    std::shared_ptr<RootKeys> rootLerps = std::make_shared<RootKeys>();

private:
    std::uint32_t _duration = 0;
};

} // namespace mirel::skeleton
