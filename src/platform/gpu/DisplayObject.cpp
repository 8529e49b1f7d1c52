/*
 * Places, draws and hit-tests a tree of objects, and notes how each was last drawn so that a small
 * change can remake a few calls without walking the tree. A change of an object's own place or
 * look raises static counts and lists the object once; other changes raise only the general count.
 * `Sprite::render` hands placements down and notes which run of calls came from its children,
 * which `movedAnew` later replaces one by one. A note holds only for the walk whose number it
 * bears, and 0 marks one that holds for none. Lists and counts are shared by all objects without a
 * lock, so change objects from one thread.
 */
#include "platform/gpu/DisplayObject.h"

#include "platform/gpu/Painter.h"

#include <cmath>
#include <stdexcept>

namespace mirel::gpu {

// The static lists hold plain pointers, so an object must leave them before it dies. The flags
// spare the search for objects that are not listed.
DisplayObject::~DisplayObject() {
    if (_alone && _alone->listed)
        std::erase(_changedAlone, this);
    if (_listedOwn)
        std::erase(_changedOwn, this);
}

// Clearing the flags lets the next change list the object again. The counts are not reset, so they
// can still be compared with earlier values.
void DisplayObject::forgetChangedOwn() {
    for (DisplayObject* object : _changedOwn)
        object->_listedOwn = false;
    _changedOwn.clear();
}

void DisplayObject::countOwnChangeOfOthers() {
    ++_changeCount;
    ++_ownChangeCount;
    if (!std::exchange(_listedOwn, true))
        _changedOwn.push_back(this);
}

void DisplayObject::noteHeld(const Painter& painter, std::size_t calls, std::size_t held) {
    const Placement* parent = painter.parentOf(this);
    // Holds only when the object added no ordinary call and exactly one held call: with `held` 4
    // before it, the painter must now count 5, and the note keeps index 4.
    if (painter.walk() == 0 || !parent || painter.calls() != calls || painter.heldCalls() != held + 1) {
        if (_held)
            _held->walk = 0;
        return;
    }
    if (!_held)
        _held = std::make_unique<DrawnHeld>();
    *_held = {painter.walk(), held, *parent};
}

const DrawnHeld* DisplayObject::drawnHeld(std::uint64_t walk) const {
    return _held && walk != 0 && _held->walk == walk ? _held.get() : nullptr;
}

// The base answers for `heldAnew`, `movedAnew`, `callIn` and `redrawnAlone` all refuse, so a kind
// of object that overrides none of them is never remade by itself.
std::optional<RedrawnCall> DisplayObject::heldAnew(const Painter&, std::uint64_t) const {
    return std::nullopt;
}

bool DisplayObject::movedAnew(const Painter&, std::uint64_t, std::vector<RedrawnCall>&) const {
    return false;
}

void DisplayObject::noteCalls(const Painter& painter, const Placement* parent, std::size_t firstCall,
                              std::size_t held) {
    // One call held out among them would break the run of indices that `movedAnew` counts through,
    // so the old note is voided too.
    if (!parent || painter.walk() == 0 || painter.heldCalls() != held) {
        if (_drawn)
            _drawn->walk = 0;
        return;
    }
    if (!_drawn)
        _drawn = std::make_unique<DrawnAlone>();
    _drawn->walk = painter.walk();
    _drawn->firstCall = firstCall;
    _drawn->calls = painter.calls() - firstCall;
    _drawn->parent = *parent;
}

const DrawnAlone* DisplayObject::drawnCalls(std::uint64_t walk) const {
    return _drawn && walk != 0 && _drawn->walk == walk ? _drawn.get() : nullptr;
}

std::optional<RedrawnCall> DisplayObject::callIn(const Painter&, const Placement&, std::size_t) const {
    return std::nullopt;
}

void DisplayObject::forgetChangedAlone() {
    for (DisplayObject* object : _changedAlone)
        object->_alone->listed = false;
    _changedAlone.clear();
}

void DisplayObject::setChangesAlone(bool alone) {
    if (alone == changesAlone())
        return;
    // Must come before `_alone` is replaced: `forgetChangedAlone` reads `_alone` of each listed
    // object. The early return above ensures that it is not null here.
    if (!alone && _alone->listed)
        std::erase(_changedAlone, this);
    _alone = alone ? std::make_unique<DrawnAlone>() : nullptr;
    // Until it is drawn so, a change of it is one of the scene's.
    countChange();
}

void DisplayObject::countAloneChange() {
    ++_changeCount;
    ++_aloneChangeCount;
    if (!std::exchange(_alone->listed, true))
        _changedAlone.push_back(this);
}

// The parent's placement is not set here; `Sprite::render` stored it before the object drew.
void DisplayObject::noteDrawn(const Painter& painter, std::size_t firstCall) {
    if (!_alone)
        return;
    _alone->walk = painter.walk();
    _alone->firstCall = firstCall;
    _alone->calls = painter.calls() - firstCall;
}

const DrawnAlone* DisplayObject::drawnAlone(std::uint64_t walk) const {
    return _alone && walk != 0 && _alone->walk == walk && _alone->calls == 1 ? _alone.get() : nullptr;
}

std::optional<RedrawnCall> DisplayObject::redrawnAlone(const Painter&, std::uint64_t) const {
    return std::nullopt;
}

void DisplayObject::setScale(double scale) {
    setScaleX(scale);
    setScaleY(scale);
}

void DisplayObject::setWidth(double width) {
    // An empty object has no width to scale from, so its scale stays as it is. With a natural
    // width of 50, asking for 100 sets the scale to 2.
    if (const double natural = localBounds().width; natural > 0)
        setScaleX(width / natural);
}

void DisplayObject::setHeight(double height) {
    if (const double natural = localBounds().height; natural > 0)
        setScaleY(height / natural);
}

void DisplayObject::removeFromParent() {
    if (_parent)
        _parent->removeChild(*this);
}

bool DisplayObject::isOnStage() const {
    return _parent ? _parent->isOnStage() : isStage();
}

Matrix DisplayObject::transformAt(Point position) const {
    if (_rotation == 0)
        return {_scale.x, 0, 0, _scale.y, position.x, position.y};
    const double cos = std::cos(_rotation);
    const double sin = std::sin(_rotation);
    // Scales first, then turns, then moves. A scale of (2, 1) turned by a quarter gives about {0,
    // 2, -1, 0, x, y}.
    return {_scale.x * cos, _scale.x * sin, -_scale.y * sin, _scale.y * cos, position.x, position.y};
}

Placement DisplayObject::placedIn(const Placement& parent) const {
    return placedIn(parent, _position);
}

Placement DisplayObject::placedIn(const Placement& parent, Point position) const {
    // Opacity multiplies down the tree, and one above 1 counts as 1: under a parent at 0.5, an
    // alpha of 0.5 gives 0.25 and an alpha of 3 gives 0.5.
    return {transformAt(position).then(parent.matrix), parent.alpha * std::min(_alpha, 1.0)};
}

Matrix DisplayObject::globalTransform() const {
    return _parent ? transform().then(_parent->globalTransform()) : transform();
}

DisplayObject* DisplayObject::hitTest(Point point) {
    return _visible && _touchable && localBounds().contains(point) ? this : nullptr;
}

EventDispatcher* DisplayObject::eventParent() const {
    return _parent;
}

void DisplayObject::announceOnStage() {
    if (hasEventListener(ADDED_TO_STAGE))
        dispatchEvent(ADDED_TO_STAGE);
}

// Children that are shared elsewhere outlive the container and must not keep a pointer to it.
Sprite::~Sprite() {
    removeChildren();
}

void Sprite::addChild(std::shared_ptr<DisplayObject> child) {
    addChildAt(std::move(child), _children.size());
}

void Sprite::addChildAt(std::shared_ptr<DisplayObject> child, std::size_t index) {
    // Starts at this container itself and throws before anything has changed. A cycle would make
    // the walks up through `_parent` endless.
    for (const DisplayObject* ancestor = this; ancestor; ancestor = ancestor->_parent)
        if (ancestor == child.get())
            throw std::invalid_argument("An object cannot be added to itself or to one of its children");

    // Asked before the removal, which clears the parent: a child moved within the stage is not
    // announced again.
    const bool wasOnStage = child->isOnStage();
    child->removeFromParent();
    child->_parent = this;
    countChange();
    // The index counts after the removal. In A, B, C, adding A at 2 first leaves B, C and then
    // gives B, C, A.
    _children.insert(_children.begin() + std::ptrdiff_t(std::min(index, _children.size())), child);
    if (!wasOnStage && isOnStage())
        child->announceOnStage();
}

void Sprite::removeChild(const DisplayObject& child) {
    if (child._parent != this)
        return;
    const auto found = std::ranges::find(_children, &child, &std::shared_ptr<DisplayObject>::get);
    // Keeps the child alive until the method ends, since the list may have been its last owner and
    // `child` refers to it.
    const auto removed = std::move(*found);
    _children.erase(found);
    removed->_parent = nullptr;
    countChange();
}

void Sprite::removeChildren() {
    if (!_children.empty())
        countChange();
    // The list is emptied before any child is let go, so a child's destruction finds the container
    // already without children.
    for (const auto& child : std::exchange(_children, {}))
        child->_parent = nullptr;
}

bool Sprite::contains(const DisplayObject* object) const {
    while (object && object != this)
        object = object->_parent;
    return object != nullptr;
}

Rectangle Sprite::localBounds() const {
    Rectangle all;
    for (const auto& child : _children)
        all = all.united(child->bounds());
    return all;
}

DisplayObject* Sprite::hitTest(Point point) {
    if (!visible() || !touchable())
        return nullptr;
    // Goes from the topmost child down, taking the point into each child's coordinates. The
    // container itself is never the answer, so empty places let touches through.
    for (auto child = _children.rbegin(); child != _children.rend(); ++child)
        if (auto* hit = (*child)->hitTest((*child)->transform().inverted().apply(point)))
            return hit;
    return nullptr;
}

void Sprite::render(Painter& painter, const Placement& placement) {
    const Placement* parent = painter.parentOf(this);
    // Both counts are taken before any child draws; `noteCalls` compares them with those after.
    const std::size_t firstCall = painter.calls();
    const std::size_t held = painter.heldCalls();
    // Depth tested among its children, an alpha-tested one's soft edge is drawn after them all.
    const bool notes = !_depthTested;
    if (_depthTested)
        painter.beginDepthTest();
    for (const auto& child : _children) {
        if (!child->_visible || !(child->_alpha > 0))
            continue;
        // Voids the child's note first, so that one which does not call `noteDrawn` this time
        // leaves no old note behind.
        if (child->_alone) {
            // Drawn again by itself, it is placed as here.
            child->_alone->walk = 0;
            child->_alone->parent = placement;
        }
        painter.enter(child.get(), placement);
        child->render(painter, child->placedIn(placement));
        painter.enter(nullptr, placement);
    }
    if (_depthTested)
        painter.endDepthTest();
    noteCalls(painter, notes ? parent : nullptr, firstCall, held);
}

// On false, `calls` may already hold some children's calls, which are then no full replacement.
bool Sprite::movedAnew(const Painter& painter, std::uint64_t walk, std::vector<RedrawnCall>& calls) const {
    const DrawnAlone* drawn = drawnCalls(walk);
    if (!drawn)
        return false;
    // The parent stands as in that walk, while this container's own place is the present one.
    const Placement placement = placedIn(drawn->parent);
    // The child shown as number `made` takes over the call at `firstCall + made`: three calls from
    // 10 on are 10, 11 and 12. This needs the same skipping rule as `render`, and a child hidden
    // since leaves the count short, which refuses.
    std::size_t made = 0;
    for (const auto& child : _children) {
        if (!child->_visible || !(child->_alpha > 0))
            continue;
        // One that changes alone is drawn again by itself, where this one was placed in that walk.
        if (child->_alone || made == drawn->calls)
            return false;
        auto call = child->callIn(painter, placement, drawn->firstCall + made);
        if (!call)
            return false;
        calls.push_back(std::move(*call));
        ++made;
    }
    return made == drawn->calls;
}

void Sprite::announceOnStage() {
    // Listeners may change the children; those that they add announce themselves.
    const auto present = _children;
    DisplayObject::announceOnStage();
    // The copy shares ownership, so a child that a listener removed still exists when its parent
    // is checked, and is passed over.
    for (const auto& child : present)
        if (child->_parent == this)
            child->announceOnStage();
}

} // namespace mirel::gpu
