/*
 * Moves a batch of clouds to and fro along one axis or around a circle. The constructor turns the
 * movement's name and the fog's numbers into a radius and a signed step; `drift` advances the
 * phase by that step, and `shownAfter` runs the same steps ahead without changing anything. Both
 * take the position from `driftedAt`, so forecast and move agree as long as the world's scale
 * stays the same.
 */
#include "game/module/fogofwar/FoWBatch.h"

#include "base/Numbers.h"
#include "game/module/fogofwar/FoWType.h"

#include <cmath>
#include <numbers>

namespace mirel::game {

namespace {

struct Movement {
    std::string_view type;
    Point axes;
    double sense;
};

constexpr Movement MOVEMENTS[] = {
    {FoWBatch::MOVEMENT_TYPE_NONE, {0, 0}, 0},       {FoWBatch::MOVEMENT_TYPE_LEFTRIGHT, {1, 0}, 1},
    {FoWBatch::MOVEMENT_TYPE_RIGHTLEFT, {1, 0}, -1}, {FoWBatch::MOVEMENT_TYPE_DOWNUP, {0, 1}, 1},
    {FoWBatch::MOVEMENT_TYPE_UPDOWN, {0, 1}, -1},    {FoWBatch::MOVEMENT_TYPE_COUNTERCLOCKWISE, {1, 1}, 1},
    {FoWBatch::MOVEMENT_TYPE_CLOCKWISE, {1, 1}, -1},
};

} // namespace

FoWBatch::FoWBatch(std::string movementType, const FoWType& fog) : _movementType(std::move(movementType)) {
    setTouchable(false);
    const auto* movement = std::ranges::find(MOVEMENTS, _movementType, &Movement::type);
    if (movement == std::end(MOVEMENTS))
        return;
    _radius = movement->axes * fog.movementRange;
    _movementAngleStep = movement->sense * fog.movementSpeed;
}

void FoWBatch::drift(bool shown) {
    if (!truthy(_movementAngleStep))
        return;
    _currMovementAngle += _movementAngleStep;
    if (shown)
        setPosition(driftedAt(_currMovementAngle));
    if (std::abs(_currMovementAngle) > 1)
        _currMovementAngle = 0;
}

Point FoWBatch::shownAfter(int frames) const {
    if (!truthy(_movementAngleStep))
        return position();
    // The phase goes on frame by frame as `drift` takes it, so that it comes to the very same number.
    double angle = _currMovementAngle;
    for (int frame = 1; frame <= frames; ++frame) {
        angle += _movementAngleStep;
        // `drift` places the clouds before it wraps, so the last frame stays unwrapped: at a step
        // of 0.3 the fourth frame stands at 1.2 turns, and the fifth starts again from 0.
        if (frame < frames && std::abs(angle) > 1)
            angle = 0;
    }
    return driftedAt(angle);
}

Point FoWBatch::driftedAt(double angle) const {
    const double radians = 2 * std::numbers::pi * angle;
    Point drifted(std::cos(radians) * _radius.x, std::sin(radians) * _radius.y);
    // In whole pixels of the screen, so that a step that moves the clouds by less paints nothing.
    if (const auto* world = parent()) {
        // At a scale of 0.5, a drift of 3.3 world pixels is 1.65 on the screen, rounds to 2 and
        // comes back as 4.
        const Point origin = world->localToGlobal({});
        const double scaleX = std::abs(world->localToGlobal({1, 0}).x - origin.x);
        const double scaleY = std::abs(world->localToGlobal({0, 1}).y - origin.y);
        if (scaleX > 0 && scaleY > 0)
            drifted = {std::round(drifted.x * scaleX) / scaleX, std::round(drifted.y * scaleY) / scaleY};
    }
    return drifted;
}

} // namespace mirel::game
