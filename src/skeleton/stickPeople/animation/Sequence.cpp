#include "skeleton/stickPeople/animation/Sequence.h"

#include "foundation/Clock.h"
#include "skeleton/stickPeople/Figure.h"

#include <cmath>

namespace mirel::skeleton {

namespace {

/// Moves a segment on to the first key whose time `p` has not passed, skipping the keys that one long frame
/// stepped over. Answers false when no key is left.
template <class Key>
bool nextSegment(const std::vector<Key>& keys, std::size_t& next, Key& start, Key& end, double p) {
    do {
        if (next >= keys.size())
            return false;
        start = end;
        end = keys[next++];
    } while (end.percent < p);
    return true;
}

} // namespace

void LerpingPoint3d::setSequence(std::shared_ptr<const RootKeys> keys, double startTime, double duration,
                                 double scale) {
    _scale = scale;
    _startTime = startTime;
    _duration = duration;
    _isLerping = true;
    // A hip factor of 0 keeps the point at the origin; dividing by it would lose the position.
    _startKey = scale != 0 ? LerpState{0, x / scale, y / scale, z / scale} : LerpState{0, 0, 0, 0};
    _keys = std::move(keys);
    _nextKey = 0;
    if (!_keys || _keys->empty()) {
        _isLerping = false;
        _keys = nullptr;
        return;
    }
    _endKey = _keys->front();
    _segmentLength = _endKey.percent;
}

void LerpingPoint3d::update(double ms) {
    while (_isLerping) {
        const double p = (ms - _startTime) / _duration;
        const double t = (p - _startKey.percent) / _segmentLength;
        if (t > 1) {
            advance(p);
            continue;
        }
        if (t > 0) {
            x = _scale * (_startKey.x * (1 - t) + _endKey.x * t);
            y = _scale * (_startKey.y * (1 - t) + _endKey.y * t);
            z = _scale * (_startKey.z * (1 - t) + _endKey.z * t);
        }
        return;
    }
}

void LerpingPoint3d::advance(double p) {
    if (!nextSegment(*_keys, _nextKey, _startKey, _endKey, p))
        return endLerping();
    _segmentLength = _endKey.percent - _startKey.percent;
}

void LerpingPoint3d::endLerping() {
    if (!_isLerping)
        return;
    x = _scale * _endKey.x;
    y = _scale * _endKey.y;
    z = _scale * _endKey.z;
    _isLerping = false;
    _keys = nullptr;
}

void LerpingPoint3d::resetLerps() {
    _isLerping = false;
    _keys = nullptr;
}

void SlerpingQuaternion::setSequence(std::shared_ptr<const RotationKeys> keys, double startTime,
                                     double duration) {
    _startTime = startTime;
    _duration = duration;
    _isSlerping = true;
    _startKey = {0, x, y, z, w};
    _keys = std::move(keys);
    _nextKey = 0;
    if (!_keys || _keys->empty()) {
        _isSlerping = false;
        _keys = nullptr;
        return;
    }
    _endKey = _keys->front();
    defineSegment();
}

void SlerpingQuaternion::defineSegment() {
    double d = _startKey.x * _endKey.x + _startKey.y * _endKey.y + _startKey.z * _endKey.z + _startKey.w * _endKey.w;
    // The same rotation the short way round; the clip's own key keeps its sign.
    if (d < 0) {
        _endKey = {_endKey.percent, -_endKey.x, -_endKey.y, -_endKey.z, -_endKey.w};
        d = -d;
    }
    _segmentLength = _endKey.percent - _startKey.percent;
    _stable = d >= 0.99999;
    if (_stable) {
        takeEnd();
        return;
    }
    _halfAngle = std::acos(d);
    _sinHalfAngle = std::sqrt(1 - d * d);
}

void SlerpingQuaternion::takeEnd() {
    x = _endKey.x;
    y = _endKey.y;
    z = _endKey.z;
    w = _endKey.w;
}

void SlerpingQuaternion::update(double ms) {
    while (_isSlerping) {
        const double p = (ms - _startTime) / _duration;
        const double t = (p - _startKey.percent) / _segmentLength;
        if (t > 1) {
            advance(p);
            continue;
        }
        if (t > 0 && !_stable) {
            const double a = std::sin((1 - t) * _halfAngle) / _sinHalfAngle;
            const double b = std::sin(t * _halfAngle) / _sinHalfAngle;
            x = _startKey.x * a + _endKey.x * b;
            y = _startKey.y * a + _endKey.y * b;
            z = _startKey.z * a + _endKey.z * b;
            w = _startKey.w * a + _endKey.w * b;
            if (!isValid())
                resetSlerps();
        }
        return;
    }
}

void SlerpingQuaternion::advance(double p) {
    if (!nextSegment(*_keys, _nextKey, _startKey, _endKey, p))
        return endSlerping();
    defineSegment();
}

void SlerpingQuaternion::endSlerping() {
    if (!_isSlerping)
        return;
    takeEnd();
    _isSlerping = false;
    _keys = nullptr;
}

void SlerpingQuaternion::resetSlerps() {
    _isSlerping = false;
    _keys = nullptr;
}

void SlerpingQuaternion::twist(double radians, double delayMs) {
    Quat4d turn;
    turn.createFromAxisAngle({0, 1, 0}, radians);
    auto key = std::make_shared<RotationKeys>(1, QuatState{1, turn.x, turn.y, turn.z, turn.w});
    resetSlerps();
    setSequence(std::move(key), Clock::frameDueMS(), delayMs);
}

void Sequence::clear() {
    jointRotation.clear();
    rootLerps = std::make_shared<RootKeys>();
}

void Sequence::apply(Figure& figure, double startTime, bool clear) {
    if (clear)
        figure.clearSlerps();
    if (_duration == 0)
        _duration = toUint(defaultDuration);
    if (auto* hip = figure.node("hip"))
        hip->relPos.setSequence(rootLerps, startTime, _duration, figure.hipTranslationScale);
    for (const auto& [label, keys] : jointRotation)
        if (auto* node = figure.node(label))
            node->quaternion.setSequence(keys, startTime, _duration);
}

void Sequence::addRotationAdjustment(const std::string& label, const QuatState& key) {
    auto& keys = jointRotation[label];
    if (!keys)
        keys = std::make_shared<RotationKeys>();
    keys->push_back(key);
}

void Sequence::rootOffset(const LerpState& key) {
    rootLerps->push_back(key);
}

namespace {

/// The codebook's index and angle of a rotation, in the one form that reads back to the same bytes: w kept at
/// or above 0, the identity on index 0, and a half turn by the axis that its decoded form points along.
std::pair<std::uint16_t, std::uint8_t> encodeKey(QuatState key) {
    if (key.w < 0)
        key = {key.percent, -key.x, -key.y, -key.z, -key.w};
    const double theta = 2 * std::acos(std::clamp(key.w, -1.0, 1.0));
    // A hair above the floor, so that a decoded angle, a rounding below its step, writes its own byte again.
    const auto angle = std::uint8_t(toInt64(std::floor((theta + M_PI) / (2 * M_PI) * 256 + 1e-9)) & 0xFF);
    if (angle == 128)
        return {0, angle};
    if (angle == 0)
        key = {key.percent, -key.x, -key.y, -key.z, key.w};
    return {std::uint16_t(BitQuat::instance().quaternionToIndex(key)), angle};
}

/// Hundredths about the middle, held at the ends of the range. A key that did not read as a number, NaN,
/// writes 0, as every narrowing of NaN does.
std::uint16_t encodeOffset(double value) {
    return std::uint16_t(std::clamp<std::int64_t>(toInt64(std::floor(value * 100 + 32768 + 1e-6)), 0, 65535));
}

} // namespace

void Sequence::serialize(ByteBuffer& buffer) const {
    const std::size_t n = rootLerps->size();
    buffer.writeFloat(float(_duration));
    buffer.writeDouble(double(n));
    for (const auto& [label, keys] : jointRotation) {
        buffer.writeText(label);
        for (std::size_t i = 0; i < n; ++i) {
            const QuatState key = keys->empty() ? QuatState{} : (*keys)[std::min(i, keys->size() - 1)];
            const auto [index, angle] = encodeKey(key);
            buffer.writeUint16(index);
            buffer.writeUint8(angle);
        }
    }
    buffer.writeText(END_MARKER);
    for (const auto& key : *rootLerps) {
        buffer.writeUint16(encodeOffset(key.x));
        buffer.writeUint16(encodeOffset(key.y));
        buffer.writeUint16(encodeOffset(key.z));
    }
}

Result<> Sequence::deserialize(ByteBuffer& buffer) {
    constexpr std::size_t ROOT_KEY_BYTES = 6;
    constexpr std::size_t ROTATION_KEY_BYTES = 3;
    try {
        const std::uint32_t duration = toUint(buffer.readFloat());
        const double count = std::trunc(buffer.readDouble());
        // The count comes from the file: it must fit the bytes that are left before anything is made for it.
        if (!(count >= 0) || count * ROOT_KEY_BYTES > double(buffer.bytesAvailable()))
            return Failure{"the clip's key count does not fit its data"};
        const auto n = std::size_t(count);

        OrderedMap<std::shared_ptr<RotationKeys>> joints;
        for (;;) {
            auto label = buffer.readText();
            if (label == END_MARKER)
                break;
            if (n * ROTATION_KEY_BYTES > buffer.bytesAvailable())
                throw ByteBuffer::EndOfData();
            auto keys = std::make_shared<RotationKeys>();
            keys->reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                const auto index = buffer.readUint16();
                const auto angle = buffer.readUint8();
                keys->push_back(BitQuat::instance().getQuatState(double(i + 1) / double(n), index, angle));
            }
            joints.set(label, std::move(keys));
        }
        auto root = std::make_shared<RootKeys>();
        root->reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            LerpState key{double(i + 1) / double(n)};
            key.x = (buffer.readUint16() - 32768.0) / 100;
            key.y = (buffer.readUint16() - 32768.0) / 100;
            key.z = (buffer.readUint16() - 32768.0) / 100;
            root->push_back(key);
        }
        _duration = duration;
        jointRotation = std::move(joints);
        rootLerps = std::move(root);
        return {};
    } catch (const ByteBuffer::EndOfData& end) {
        return Failure{end.what()};
    }
}

} // namespace mirel::skeleton
