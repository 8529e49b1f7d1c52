#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Input.h"

#include <span>
#include <vector>

namespace mirel::gpu {
enum class TouchPhase;
}

namespace mirel::display {

/// Turns the stage's input into events: finds what lies under the pointer, keeps the hover, the press, the
/// drag and the keyboard focus, and hands the pointers that hit nothing to the GPU scene.
class InputRouter {
public:
    enum class Cursor { ARROW, HAND, TEXT };

    explicit InputRouter(Stage& stage) : _stage(stage) {}

    void handle(const Input& input);
    /// Notices what has moved under a resting pointer, and a focus that has left the stage.
    void refresh();

    Point pointer() const { return _pointer; }
    /// Whether the hover is changing because the pointer moves, not because something moved under it.
    bool isPointerMoving() const { return _pointerMoving; }
    Cursor cursor() const;
    DisplayObject* targetAt(Point point) const;
    /// The same for many points, in one walk of the tree.
    std::vector<DisplayObject*> targetsAt(std::span<const Point> points) const;

    DisplayObject* focus() const;
    void setFocus(DisplayObject* object);

    void startDrag(DisplayObject& object, bool lockCenter, std::optional<Rectangle> bounds);
    void stopDrag() { _dragged = nullptr; }

private:
    void move(Point position);
    void press(Point position);
    void release(Point position);
    void wheel(const Input& input);
    void leave();
    void furtherFinger(const Input& input);
    void key(const Input& input);
    void type(const std::string& text);

    void placePointer(Point position);
    void updateHover();
    /// Whether `target` and its ancestors are what is hovered now, from the innermost out.
    bool isHovered(DisplayObject* target) const;
    DisplayObject* hovered() const;
    void showOnHoveredButtons(std::string_view label);
    void followDrag();
    void send(DisplayObject* target, std::string_view type, int delta = 0);
    void tellScene(gpu::TouchPhase phase) const;

    Stage& _stage;
    Point _pointer;
    Modifiers _modifiers;
    bool _inside = false;
    bool _pointerMoving = false;
    bool _down = false;
    bool _pressedOnScene = false;
    /// The object under the pointer and its ancestors, innermost first.
    std::vector<Weak<DisplayObject>> _hovered;
    Revision _hoverRevision = 0;
    Weak<DisplayObject> _pressed;

    Weak<DisplayObject> _dragged;
    Point _dragOffset;
    std::optional<Rectangle> _dragBounds;

    Weak<DisplayObject> _focus;
    /// The key that is down was prevented, or moved the focus, so its character is not typed.
    bool _keyConsumed = false;
};

} // namespace mirel::display
