/*
 * Keeps an object's place, look and clipping, and works out matrices, bounds, ink and hits from
 * them. The setters compare old and new values and report a real change through `treeChanged` or
 * `placementChanged`, which give new revisions to the objects up the chain of parents. Bounds and
 * ink are cached under the tree revision at which they were measured, so a change that is not
 * reported leaves old answers in use.
 */
#include "platform/display/DisplayObject.h"

#include "platform/display/FrameTicker.h"
#include "platform/display/InputRouter.h"
#include "platform/display/Stage.h"

#include <cmath>
#include <numbers>

namespace mirel::display {
namespace {

constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180;

/// A division by an empty object's size must not poison the bounds of all its ancestors.
double finiteOr(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

// A mask only clips another object; it is neither drawn nor hit itself.
bool isDrawn(const DisplayObject& object) {
    return object.visible() && !object.isMask();
}

} // namespace

namespace {

// Rises with every change, on the stage or off it, so no two changes share a number.
// `lastShownRevision` is copied from it and may lag behind.
Revision lastRevision = 0;
/// The last revision that may have changed what the stage shows.
Revision lastShownRevision = 0;

} // namespace

Revision nextRevision() {
    return lastShownRevision = ++lastRevision;
}

Revision latestRevision() {
    return lastShownRevision;
}

DisplayObject::~DisplayObject() {
    if (_mask)
        --_mask->_maskUsers;
}

// An empty name adds no dot: "menu", "" and "ok" give "menu.ok".
std::string DisplayObject::namePath() const {
    const std::string above = _parent ? _parent->namePath() : "";
    return above.empty() || _name.empty() ? above + _name : above + "." + _name;
}

// Null for a tree whose root is not the stage, and also while no stage exists.
Stage* DisplayObject::stage() const {
    const DisplayObject* root = this;
    while (root->_parent)
        root = root->_parent;
    return root == Stage::existing() ? Stage::existing() : nullptr;
}

void DisplayObject::removeFromParent() {
    if (_parent)
        _parent->removeChild(this);
}

void DisplayObject::setPosition(double x, double y) {
    // A coordinate that is not finite leaves the old one in place, while the other still takes
    // effect.
    const Point position(finiteOr(x, _position.x), finiteOr(y, _position.y));
    // The exchange returns the old position, so setting the same one again makes no new revision.
    if (std::exchange(_position, position) != position)
        placementChanged();
}

void DisplayObject::setScale(double scaleX, double scaleY) {
    const Point scale(finiteOr(scaleX, _scale.x), finiteOr(scaleY, _scale.y));
    if (std::exchange(_scale, scale) != scale)
        placementChanged();
}

void DisplayObject::setRotation(double degrees) {
    // Brought into -180 to 180, so 270 is stored as -90. An infinite angle gives NaN here and
    // leaves the rotation as it was.
    const double rotation = finiteOr(std::remainder(degrees, 360), _rotation);
    if (std::exchange(_rotation, rotation) != rotation)
        placementChanged();
}

double DisplayObject::width() const {
    return localToParent().apply(localBounds()).width;
}

double DisplayObject::height() const {
    return localToParent().apply(localBounds()).height;
}

void DisplayObject::setWidth(double width) {
    // The width of the turned bounds at scale 1. Unturned bounds 50 wide and a wanted width of 100
    // give a scale of 2, or -2 if the object was flipped; a negative width counts as 0.
    const double natural = Matrix::rotation(_rotation * RADIANS_PER_DEGREE).apply(localBounds()).width;
    setScaleX(std::copysign(std::max(width, 0.0) / natural, _scale.x));
}

void DisplayObject::setHeight(double height) {
    const double natural = Matrix::rotation(_rotation * RADIANS_PER_DEGREE).apply(localBounds()).height;
    setScaleY(std::copysign(std::max(height, 0.0) / natural, _scale.y));
}

void DisplayObject::setSize(double width, double height) {
    setWidth(width);
    setHeight(height);
}

Matrix DisplayObject::matrix() const {
    if (_rotation == 0)
        return {_scale.x, 0, 0, _scale.y, _position.x, _position.y};
    const double angle = _rotation * RADIANS_PER_DEGREE;
    const double cos = std::cos(angle);
    const double sin = std::sin(angle);
    // Scales, then turns, then moves: at scale 2 and 90 degrees, the local point (1, 0) lands 2
    // below the position.
    return {_scale.x * cos, _scale.x * sin, -_scale.y * sin, _scale.y * cos, _position.x, _position.y};
}

Matrix DisplayObject::localToParent() const {
    // Brings the rectangle's corner to the local origin, so the content slides behind a window
    // that stays put. `_scrolls` is only set along with a rectangle.
    return _scrolls ? Matrix::translation(-_clipRect->x, -_clipRect->y).then(matrix()) : matrix();
}

Matrix DisplayObject::concatenatedMatrix() const {
    return matrixTo(nullptr);
}

/// An ancestor's space is reached without inverting, which is exact and works while it is scaled to nothing.
Matrix DisplayObject::matrixTo(const DisplayObject* space) const {
    Matrix result;
    const DisplayObject* object = this;
    for (; object && object != space; object = object->_parent)
        result = result.then(object->localToParent());
    // The climb ends at `space` if that is an ancestor or null. Otherwise it has passed the root,
    // and the result goes back down from there through the inverse.
    return object == space ? result : result.then(space->concatenatedMatrix().inverted());
}

Rectangle DisplayObject::localBounds() const {
    // A scrolling object is as large as its window, however much or little it holds.
    if (_scrolls)
        return *_clipRect;
    // A change in a descendant also raises this object's revision, so comparing one number covers
    // the whole subtree.
    if (_cachedBounds.revision != _treeRevision) {
        Rectangle bounds = contentBounds();
        if (const auto* container = asContainer()) {
            for (const auto& child : container->children())
                bounds = bounds.united(child->localToParent().apply(child->localBounds()));
        }
        _cachedBounds = {_treeRevision, _clipRect ? bounds.intersection(*_clipRect) : bounds};
    }
    return _cachedBounds.bounds;
}

Rectangle DisplayObject::getBounds(const DisplayObject* space) const {
    return matrixTo(space).apply(localBounds());
}

// Unlike `localBounds`, this leaves out hidden children and masks and adds the reach of the
// filters.
Rectangle DisplayObject::treeInk() const {
    if (_cachedInk.revision != _treeRevision) {
        Rectangle ink = contentInk();
        if (const auto* container = asContainer()) {
            for (const auto& child : container->children()) {
                if (isDrawn(*child))
                    ink = ink.united(child->localToParent().apply(child->treeInk()));
            }
        }
        // Inflating an empty rectangle would give an area to an object that draws nothing.
        if (!ink.isEmpty())
            ink = ink.inflated(reachOf(_filters), reachOf(_filters));
        // Clipped last, so that what the filters add is cut as well.
        _cachedInk = {_treeRevision, _clipRect ? ink.intersection(*_clipRect) : ink};
    }
    return _cachedInk.bounds;
}

Point DisplayObject::mousePosition() const {
    return globalToLocal(Stage::existing() ? Stage::existing()->inputRouter().pointer() : Point());
}

bool DisplayObject::hitTestPoint(Point point, bool shape) const {
    // The point is in global space. Without `shape`, the bounding box alone decides.
    return getBounds(nullptr).contains(point) && (!shape || hitsTree(globalToLocal(point)));
}

bool DisplayObject::isUnclippedAt(Point local) const {
    // The mask counts as its bounding rectangle here, as it does when the compositor clips by it.
    return (!_clipRect || _clipRect->contains(local)) && (!_mask || _mask->getBounds(this).contains(local));
}

bool DisplayObject::hitsTree(Point local) const {
    // The bounds are cached, so most misses end here before any child is asked.
    if (!localBounds().contains(local) || !isUnclippedAt(local))
        return false;
    const auto* container = asContainer();
    return hitsContent(local) ||
           (container && std::ranges::any_of(container->children(), [&](const auto& child) {
                const auto inChild = child->pointFromParent(local);
                return inChild && child->hitsTree(*inChild);
            }));
}

std::optional<Point> DisplayObject::pointFromParent(Point point) const {
    // A scale of zero leaves no inverse to map the point with, so such an object is not hit.
    if (!isDrawn(*this) || _scale.x == 0 || _scale.y == 0)
        return std::nullopt;
    return localToParent().inverted().apply(point);
}

void DisplayObject::setVisible(bool visible) {
    if (std::exchange(_visible, visible) != visible)
        placementChanged();
}

bool DisplayObject::isShowing() const {
    // Each ancestor must be visible, and the topmost must be the stage. Alpha plays no part.
    return _visible && (_parent ? _parent->isShowing() : stage() != nullptr);
}

void DisplayObject::setAlpha(double alpha) {
    ColorTransform transform = _colorTransform;
    transform.alphaMultiplier = finiteOr(alpha, transform.alphaMultiplier);
    // Goes through the whole transform, so the tint and offsets stay as they are.
    setColorTransform(transform);
}

void DisplayObject::setColorTransform(const ColorTransform& transform) {
    if (std::exchange(_colorTransform, transform) != transform)
        placementChanged();
}

void DisplayObject::setBlendMode(BlendMode mode) {
    if (std::exchange(_blendMode, mode) != mode)
        placementChanged();
}

void DisplayObject::setFilters(Filters filters) {
    if (filters == _filters)
        return;
    _filters = std::move(filters);
    // Filters change the object's own ink, so its own revision must rise and not just its
    // parent's.
    treeChanged();
}

void DisplayObject::setMask(DisplayObject* mask) {
    if (mask == _mask.get())
        return;
    // Keeps the old mask alive until it has reported its change. Both masks report, since an
    // object disappears from its own place while it serves as a mask and comes back afterwards.
    const auto previous = std::exchange(_mask, mask ? mask->shared() : nullptr);
    if (previous) {
        --previous->_maskUsers;
        previous->placementChanged();
    }
    if (mask) {
        ++mask->_maskUsers;
        mask->placementChanged();
    }
    placementChanged();
}

void DisplayObject::setClipRect(std::optional<Rectangle> rectangle) {
    setClipping(rectangle, false);
}

void DisplayObject::setScrollRect(std::optional<Rectangle> rectangle) {
    setClipping(rectangle, rectangle.has_value());
}

// Clip and scroll share one rectangle, so setting either replaces the other. The flag is compared
// too, since the same rectangle places the content differently when it scrolls.
void DisplayObject::setClipping(std::optional<Rectangle> rectangle, bool scrolls) {
    if (rectangle == _clipRect && scrolls == _scrolls)
        return;
    _clipRect = rectangle;
    _scrolls = scrolls;
    treeChanged();
}

void DisplayObject::contentChanged() {
    // Whether it shows is the tree's to tell.
    _contentRevision = ++lastRevision;
    treeChanged();
}

void DisplayObject::treeChanged() {
    // A tree that is off the stage and masks nothing shows nowhere: a clip that plays in it (the tutorial's
    // pointer, put away) does not make the stage draw a frame. Putting it on the stage changes the stage.
    bool shows = false;
    // One user of a mask anywhere up the chain is enough, as that mask may shape what is on the
    // stage from outside it.
    for (const DisplayObject* object = this; object && !shows; object = object->_parent)
        shows = object->_maskUsers > 0 || object == Stage::existing();
    // Each object on the way up gets a number of its own, which outdates its cached bounds and
    // ink.
    for (DisplayObject* object = this; object; object = object->_parent)
        object->_treeRevision = shows ? nextRevision() : ++lastRevision;
}

void DisplayObject::placementChanged() {
    // Starts at the parent: an object's own bounds are in its local space and do not depend on
    // where it stands.
    if (_parent)
        _parent->treeChanged();
    // A mask need not stand in the tree, nor in the stage's.
    if (!_parent || isMask())
        nextRevision();
}

EventDispatcher* DisplayObject::eventParent() const {
    return _parent;
}

void DisplayObject::onListenersChanged(std::string_view type) {
    const bool isFrameEvent = type == DisplayEvent::ENTER_FRAME || type == DisplayEvent::EXIT_FRAME;
    // Told only while a listener for the type exists, so removing the last one sends nothing. The
    // ticker is not asked for while `Instances` is clearing.
    if (isFrameEvent && hasEventListener(type) && !Instances::clearing())
        FrameTicker::instance().notify(*this, type);
}

} // namespace mirel::display
