/*
 * Routes each input to the display object it belongs to. A press, move or wheel first places the
 * pointer and picks the innermost object under it, then compares that object's chain of ancestors
 * with the kept one to send hover events, and only then sends its own event. Objects are held
 * weakly between inputs, because a listener may take away the one an event is for. Where nothing
 * lies under the pointer, the stage stands in as the target. `refresh` repeats the pick when the
 * tree has changed since the last one.
 */
#include "platform/display/InputRouter.h"

#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/gpu/Scene.h"

#include <ranges>

namespace mirel::display {
namespace {

using gpu::TouchPhase;

constexpr std::string_view UP_LABEL = "_up";
constexpr std::string_view OVER_LABEL = "_over";
constexpr std::string_view DOWN_LABEL = "_down";
constexpr std::string_view DISABLED_LABEL = "_disabled";

/// The innermost, topmost interactive object at a point of `object`'s space. Plain art counts for its parent,
/// but only after the parent's interactive children, so decoration never blocks a button beside it.
DisplayObject* pick(DisplayObject& object, Point local) {
    const auto* sprite = dynamic_cast<Sprite*>(&object);
    const DisplayObject* hitArea = sprite ? sprite->hitArea() : nullptr;
    // A hit area may lie outside the object's own bounds, so the quick test against the bounds is
    // made only for objects without one.
    if (!object.isUnclippedAt(local) || (!hitArea && !object.localBounds().contains(local)))
        return nullptr;

    const auto* container = object.asContainer();
    const bool childrenDecide = container && container->mouseChildren();
    bool onArt = false;
    if (childrenDecide) {
        // Children are tried last to first, the later being on top. A plain child only marks
        // `onArt` and the loop goes on: with art in front of a button, the button is still found,
        // and the object itself is returned only when no interactive child takes the point.
        for (const auto& child : container->children() | std::views::reverse) {
            const auto point = child->pointFromParent(local);
            if (point && !child->isInteractive())
                onArt = onArt || child->hitsTree(*point);
            else if (DisplayObject* target = point ? pick(*child, *point) : nullptr)
                return target;
        }
    }

    if (!object.mouseEnabled())
        return nullptr;
    // The hit area replaces the art altogether and need not be a child of the object, so the point
    // goes to it by way of stage space.
    if (hitArea)
        onArt = hitArea->hitsTree(hitArea->globalToLocal(object.localToGlobal(local)));
    else
        onArt = childrenDecide ? onArt || object.hitsContent(local) : object.hitsTree(local);
    return onArt ? &object : nullptr;
}

/// A point on its way down the tree, in the space of the object that it has reached.
struct Probe {
    std::size_t index = 0;
    Point local;
    bool onArt = false;
};

/// `pick` for many points at once: `found[index]` becomes what takes each probe in this object, and stays
/// null where nothing here does. Each object is looked at once for all the points that reach it.
void pickEach(DisplayObject& object, std::vector<Probe> probes, std::vector<DisplayObject*>& found) {
    const auto* sprite = dynamic_cast<Sprite*>(&object);
    const DisplayObject* hitArea = sprite ? sprite->hitArea() : nullptr;
    // The same tests as in `pick`; a change to one must be made in both, or `targetAt` and
    // `targetsAt` disagree.
    std::erase_if(probes, [&](const Probe& probe) {
        return !object.isUnclippedAt(probe.local) ||
               (!hitArea && !object.localBounds().contains(probe.local));
    });
    if (probes.empty())
        return;

    const auto* container = object.asContainer();
    const bool childrenDecide = container && container->mouseChildren();
    if (childrenDecide) {
        for (const auto& child : container->children() | std::views::reverse) {
            // Whether a point reaches the child does not depend on the point; where it lands is the
            // same change of space for all of them.
            if (!child->pointFromParent({}))
                continue;
            const Matrix toChild = child->localToParent().inverted();
            const bool interactive = child->isInteractive();
            const auto* childSprite = interactive ? dynamic_cast<Sprite*>(child.get()) : nullptr;
            const bool anywhere = childSprite && childSprite->hitArea();
            const Rectangle bounds = interactive && !anywhere ? child->localBounds() : Rectangle();
            std::vector<Probe> inChild;
            for (Probe& probe : probes) {
                // A point taken by a child further in front is settled. One that is already on
                // plain art needs no more plain children, but must still be offered to the
                // interactive ones behind.
                if (found[probe.index] || (!interactive && probe.onArt))
                    continue;
                const Point point = toChild.apply(probe.local);
                if (!interactive)
                    probe.onArt = child->hitsTree(point);
                else if (anywhere || bounds.contains(point))
                    inChild.push_back({probe.index, point});
            }
            if (!inChild.empty())
                pickEach(*child, std::move(inChild), found);
        }
    }

    if (!object.mouseEnabled())
        return;
    for (const Probe& probe : probes) {
        if (found[probe.index])
            continue;
        bool onArt = false;
        if (hitArea)
            onArt = hitArea->hitsTree(hitArea->globalToLocal(object.localToGlobal(probe.local)));
        else
            onArt = childrenDecide ? probe.onArt || object.hitsContent(probe.local)
                                   : object.hitsTree(probe.local);
        if (onArt)
            found[probe.index] = &object;
    }
}

// A button showing `_disabled` stays there. One with no `_over` frame goes from `_down` back to
// `_up` when released; the inner call cannot repeat itself, because it asks for `_up`.
void showButtonState(DisplayObject* object, std::string_view label) {
    auto* button = dynamic_cast<MovieClip*>(object);
    if (!button || !button->buttonMode() || !button->enabled() || button->currentLabel() == DISABLED_LABEL)
        return;
    if (button->hasLabel(label))
        button->gotoAndStop(label);
    else if (label == OVER_LABEL && button->currentLabel() == DOWN_LABEL)
        showButtonState(button, UP_LABEL);
}

bool includes(const std::vector<Weak<DisplayObject>>& objects, DisplayObject* object) {
    return std::ranges::find(objects, object, &Weak<DisplayObject>::get) != objects.end();
}

TextField* asTextField(DisplayObject* object) {
    return dynamic_cast<TextField*>(object);
}

/// Listeners may drop the last owner of the object that they hear from.
void keepThroughFrame(DisplayObject& object) {
    releaseAtFrameEnd(object.weak_from_this().lock());
}

} // namespace

void InputRouter::handle(const Input& input) {
    _modifiers = input.modifiers;
    if (input.pointer != 0)
        return furtherFinger(input);

    switch (input.kind) {
    case Input::Kind::PRESS:
        return press(input.position);
    case Input::Kind::MOVE:
        return move(input.position);
    case Input::Kind::RELEASE:
        return release(input.position);
    case Input::Kind::WHEEL:
        return wheel(input);
    case Input::Kind::LEAVE:
        return leave();
    case Input::Kind::KEY_DOWN:
    case Input::Kind::KEY_UP:
        return key(input);
    case Input::Kind::TEXT:
        return type(input.text);
    }
}

// Picks again only if the tree's revision differs from that of the last pick. An object that left
// the stage with the focus is told of its loss here; `focus` answers null even before that.
void InputRouter::refresh() {
    if (_inside && _hoverRevision != _stage.treeRevision())
        updateHover();
    if (_focus && !_focus->stage())
        setFocus(nullptr);
}

DisplayObject* InputRouter::targetAt(Point point) const {
    return pick(_stage, point);
}

std::vector<DisplayObject*> InputRouter::targetsAt(std::span<const Point> points) const {
    std::vector<DisplayObject*> found(points.size(), nullptr);
    std::vector<Probe> probes;
    probes.reserve(points.size());
    for (std::size_t index = 0; index < points.size(); ++index)
        probes.push_back({index, points[index]});
    pickEach(_stage, std::move(probes), found);
    return found;
}

void InputRouter::placePointer(Point position) {
    _pointer = position;
    _inside = true;
    updateHover();
}

void InputRouter::move(Point position) {
    // Listeners take any move during a press for a drag.
    if (_inside && position == _pointer)
        return;
    _pointer = position;
    // The dragged object takes its new place before the pick, so the hover is found in the tree as
    // it now stands.
    followDrag();
    _pointerMoving = true;
    placePointer(position);
    _pointerMoving = false;

    if (auto* field = asTextField(_pressed); field && field->selectable())
        field->onPointer(field->globalToLocal(position), true);
    send(hovered(), MouseEvent::MOUSE_MOVE);
    // A press that began on the scene keeps it through to the release. Otherwise the scene hears
    // of moves only with no button down and no object hovered.
    if (_pressedOnScene)
        tellScene(TouchPhase::MOVED);
    else if (!_down && _hovered.empty())
        tellScene(TouchPhase::HOVER);
}

void InputRouter::press(Point position) {
    // A second press without a release first ends the earlier one where the pointer last was, so
    // presses never overlap.
    if (_down)
        release(_pointer);
    placePointer(position);
    _down = true;
    _pressed = hovered();
    _pressedOnScene = _hovered.empty();

    if (auto* field = asTextField(_pressed); field && field->selectable()) {
        field->onPointer(field->globalToLocal(position), _modifiers.shiftKey);
        setFocus(field);
    } else if (asTextField(_focus)) {
        setFocus(nullptr);
    }
    showOnHoveredButtons(DOWN_LABEL);
    send(_pressed, MouseEvent::MOUSE_DOWN);
    if (_pressedOnScene)
        tellScene(TouchPhase::BEGAN);
}

void InputRouter::release(Point position) {
    if (!_down)
        return;
    move(position);
    // `move` returns at once when the position is unchanged, so the tree is looked at again here
    // in case it changed under the pointer.
    updateHover();
    const Weak<DisplayObject> target = hovered();
    // A click needs the same innermost object at both ends: pressed on A and released on B, B gets
    // MOUSE_UP and neither gets CLICK. If the pressed object is gone, its reference is null and
    // matches nothing.
    const bool isClick = std::exchange(_pressed, nullptr).get() == target.get();
    const bool wasOnScene = std::exchange(_pressedOnScene, false);
    _down = false;

    showOnHoveredButtons(OVER_LABEL);
    send(target, MouseEvent::MOUSE_UP);
    if (wasOnScene)
        tellScene(TouchPhase::ENDED);
    if (!isClick)
        return;
    send(target, MouseEvent::CLICK);
    if (auto* field = asTextField(target))
        field->onClick(field->globalToLocal(position));
}

void InputRouter::wheel(const Input& input) {
    placePointer(input.position);
    if (auto* field = asTextField(hovered()); field && field->selectable())
        field->setScrollV(field->scrollV() - input.wheelSteps);
    send(hovered(), MouseEvent::MOUSE_WHEEL, input.wheelSteps);
}

// Ignored while the button is down, so a press or drag goes on outside the window, with `_inside`
// still true. A second leave in a row sends nothing.
void InputRouter::leave() {
    if (_down || !std::exchange(_inside, false))
        return;
    updateHover();
    _stage.dispatchEvent(DisplayEvent::MOUSE_LEAVE);
}

// Only the start of a touch is checked against the display objects. Its moves and its end go to
// the scene whatever lies under them by then.
void InputRouter::furtherFinger(const Input& input) {
    auto& scene = gpu::Scene::instance();
    if (input.kind == Input::Kind::MOVE)
        scene.touch(input.pointer, TouchPhase::MOVED, input.position);
    else if (input.kind == Input::Kind::RELEASE)
        scene.touch(input.pointer, TouchPhase::ENDED, input.position);
    else if (input.kind == Input::Kind::PRESS && !targetAt(input.position))
        scene.touch(input.pointer, TouchPhase::BEGAN, input.position);
}

void InputRouter::tellScene(TouchPhase phase) const {
    gpu::Scene::instance().mouse(phase, _pointer, _modifiers.ctrlKey);
}

DisplayObject* InputRouter::hovered() const {
    return !_hovered.empty() && _hovered.front() ? _hovered.front().get() : &_stage;
}

void InputRouter::updateHover() {
    // Noted before any listener runs, so that a change they make to the tree differs from it and
    // the next `refresh` picks again.
    _hoverRevision = _stage.treeRevision();
    // While the scene is pressed no object is hovered, so dragging across it lights no buttons.
    DisplayObject* const target = _inside && !_pressedOnScene ? targetAt(_pointer) : nullptr;
    // Mostly the pointer rests over the same objects, and nothing is sent.
    if (isHovered(target))
        return;
    std::vector<Weak<DisplayObject>> now;
    for (auto* object = target; object; object = object->parent())
        now.emplace_back(object);

    const Weak<DisplayObject> left = hovered();
    // Swapped before sending, so listeners that ask for the hover or cause another pick meet the
    // new one; the loops run over local copies. From button A to button B in one panel, A gets
    // MOUSE_OUT and ROLL_OUT, B gets ROLL_OVER and MOUSE_OVER, and the panel, being in both
    // chains, is sent no roll event.
    const auto before = std::exchange(_hovered, now);
    const bool targetChanged = left.get() != hovered();
    if (targetChanged && left.get() != &_stage)
        send(left, MouseEvent::MOUSE_OUT);
    for (const auto& object : before) {
        if (object && !includes(now, object)) {
            showButtonState(object, UP_LABEL);
            send(object, MouseEvent::ROLL_OUT);
        }
    }
    for (const auto& object : now | std::views::reverse) {
        if (object && !includes(before, object)) {
            // A pressed button that the pointer slides off and back onto shows `_down` again.
            showButtonState(object, _down && includes(now, _pressed) ? DOWN_LABEL : OVER_LABEL);
            send(object, MouseEvent::ROLL_OVER);
        }
    }
    if (targetChanged && !now.empty())
        send(now.front(), MouseEvent::MOUSE_OVER);
}

// Walks the present parents against the kept chain, so a target that stayed but moved to another
// parent counts as changed. A null target matches only an empty chain.
bool InputRouter::isHovered(DisplayObject* target) const {
    std::size_t index = 0;
    for (auto* object = target; object; object = object->parent(), ++index) {
        if (index == _hovered.size() || _hovered[index].get() != object)
            return false;
    }
    return index == _hovered.size();
}

void InputRouter::showOnHoveredButtons(std::string_view label) {
    for (const auto& object : std::vector(_hovered))
        showButtonState(object, label);
}

InputRouter::Cursor InputRouter::cursor() const {
    if (const auto* field = asTextField(hovered()); field && field->selectable())
        return Cursor::TEXT;
    const auto wantsHand = [](DisplayObject* object) {
        const auto* sprite = dynamic_cast<Sprite*>(object);
        return sprite && sprite->buttonMode() && sprite->useHandCursor();
    };
    return std::ranges::any_of(_hovered, wantsHand) ? Cursor::HAND : Cursor::ARROW;
}

void InputRouter::send(DisplayObject* target, std::string_view type, int delta) {
    if (!target)
        return;
    // The flag is false for the two roll events, which `updateHover` sends to each object
    // concerned by itself.
    MouseEvent event(type, type != MouseEvent::ROLL_OVER && type != MouseEvent::ROLL_OUT);
    static_cast<Modifiers&>(event) = _modifiers;
    const Point local = target->globalToLocal(_pointer);
    event.stageX = _pointer.x;
    event.stageY = _pointer.y;
    event.localX = local.x;
    event.localY = local.y;
    event.buttonDown = _down;
    event.delta = delta;
    keepThroughFrame(*target);
    target->dispatchEvent(event);
}

void InputRouter::startDrag(DisplayObject& object, bool lockCenter, std::optional<Rectangle> bounds) {
    const Point pointer = object.parent() ? object.parent()->globalToLocal(_pointer) : _pointer;
    _dragged = &object;
    // Measured in the parent's space, where positions are set: with the object at x 100 and the
    // pointer at 130 the offset is -30, so a pointer at 150 puts it at 120. With `lockCenter` the
    // object's position is the pointer's.
    _dragOffset = lockCenter ? Point() : object.position() - pointer;
    _dragBounds = bounds;
    followDrag();
}

void InputRouter::followDrag() {
    if (!_dragged || !_dragged->parent())
        return;
    Point position = _dragged->parent()->globalToLocal(_pointer) + _dragOffset;
    if (_dragBounds) {
        // The rectangle may be flat, or extend backwards from its corner.
        const Rectangle bounds = Matrix().apply(*_dragBounds);
        // `std::clamp` needs its low end first: a rectangle at x 50 with width -20 has become the
        // range 30 to 50.
        position = {std::clamp(position.x, bounds.x, bounds.right()),
                    std::clamp(position.y, bounds.y, bounds.bottom())};
    }
    _dragged->setPosition(position);
}

DisplayObject* InputRouter::focus() const {
    return _focus && _focus->stage() ? _focus.get() : nullptr;
}

void InputRouter::setFocus(DisplayObject* object) {
    const Weak<DisplayObject> next = object == &_stage ? nullptr : object;
    const Weak<DisplayObject> previous = std::exchange(_focus, next);
    if (previous.get() == next.get())
        return;

    const auto tell = [](DisplayObject& target, bool focused) {
        if (auto* field = asTextField(&target))
            field->onFocus(focused);
        keepThroughFrame(target);
        target.dispatchEvent(
            InteractionEvent(focused ? DisplayEvent::FOCUS_IN : DisplayEvent::FOCUS_OUT, true));
    };
    if (previous)
        tell(*previous, false);
    // `_focus` was replaced before anyone was told, so the FOCUS_OUT listeners may have moved it
    // on, or destroyed `next`; in both cases FOCUS_IN is not sent to it.
    if (next && next.get() == _focus.get())
        tell(*next, true);
}

void InputRouter::key(const Input& input) {
    const bool down = input.kind == Input::Kind::KEY_DOWN;
    KeyboardEvent event(down ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, input.keyCode,
                        input.charCode);
    static_cast<Modifiers&>(event) = _modifiers;

    DisplayObject* const focused = focus();
    DisplayObject& target = focused ? *focused : _stage;
    keepThroughFrame(target);
    // A key that a listener prevents, or that moves the focus, goes no further: a newly focused
    // field does not take the key that brought the focus to it.
    const bool allowed = target.dispatchEvent(event) && focus() == focused;
    // Set anew by each key event, and cleared by a key-up. `type` reads it, so text that comes
    // after a consumed key-down is dropped until then.
    _keyConsumed = down && !allowed;
    if (auto* field = asTextField(focus()); field && down && allowed)
        field->onKey(event);
}

void InputRouter::type(const std::string& text) {
    auto* field = asTextField(focus());
    if (!field || _keyConsumed)
        return;
    keepThroughFrame(*field);
    field->onTextTyped(text);
}

} // namespace mirel::display
