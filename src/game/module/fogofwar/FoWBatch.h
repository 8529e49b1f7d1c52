#pragma once

#include "platform/gpu/Image.h"

namespace mirel::game {

class FoWType;

/// All the clouds that drift alike. They are drawn in one go, and moved as one.
class FoWBatch : public gpu::QuadBatch {
public:
    static constexpr std::string_view MOVEMENT_TYPE_NONE = "NONE";
    static constexpr std::string_view MOVEMENT_TYPE_LEFTRIGHT = "LEFT_RIGHT";
    static constexpr std::string_view MOVEMENT_TYPE_RIGHTLEFT = "RIGHT_LEFT";
    static constexpr std::string_view MOVEMENT_TYPE_UPDOWN = "UP_DOWN";
    static constexpr std::string_view MOVEMENT_TYPE_DOWNUP = "DOWN_UP";
    static constexpr std::string_view MOVEMENT_TYPE_CLOCKWISE = "CLOCKWISE";
    static constexpr std::string_view MOVEMENT_TYPE_COUNTERCLOCKWISE = "COUNTER_CLOCKWISE";

    /// A type of any other name stays still.
    FoWBatch(std::string movementType, const FoWType& fog);

    const std::string& getMovementType() const { return _movementType; }

    /// One frame's drift. The clouds move to where it has taken them only when `shown`: the drift is slow,
    /// the eye needs a few steps of it a second, and each step paints everything under the mist again.
    void drift(bool shown = true);
    /// Where `drift` will have moved the clouds when it next shows them, `frames` frames on.
    Point shownAfter(int frames) const;

private:
    /// Where the clouds stand at a phase of the drift.
    Point driftedAt(double angle) const;

    std::string _movementType;
    /// How far it swings along each axis, in world pixels.
    Point _radius;
    // In turns.
    double _movementAngleStep = 0;
    double _currMovementAngle = 0;
};

} // namespace mirel::game
