#pragma once

#include "platform/gpu/DisplayObject.h"

namespace mirel::gpu {

/// `HOVER` is the mouse moving with no button down.
enum class TouchPhase { HOVER, BEGAN, MOVED, STATIONARY, ENDED };

/// One finger, or the mouse.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::HOVER;
    /// Stage pixels: now, and at the event before.
    Point global;
    Point previousGlobal;
    /// What it began on.
    Weak<DisplayObject> target;

    Point getLocation(const DisplayObject& space) const { return space.globalToLocal(global); }
    Point getPreviousLocation(const DisplayObject& space) const {
        return space.globalToLocal(previousGlobal);
    }
};

/// Bubbles up from the target of a touch that changed, and lists all current touches, oldest first.
class TouchEvent : public Event {
public:
    static constexpr std::string_view TOUCH = "touch";

    explicit TouchEvent(std::vector<Touch> touches) : Event(TOUCH, true), _touches(std::move(touches)) {}

    const std::vector<Touch>& touches() const { return _touches; }

    /// Those whose target is `container` or lies inside it.
    std::vector<Touch> getTouches(const Sprite& container) const {
        auto inside = _touches;
        std::erase_if(inside, [&](const Touch& touch) { return !container.contains(touch.target); });
        return inside;
    }

private:
    std::vector<Touch> _touches;
};

} // namespace mirel::gpu
