/*
 * Keeps a visual's place, look and attachments, and turns each change into flags plus a request to
 * the world for an update. Position, scale, tint and alpha run down the tree of attached visuals
 * through virtual setters, so subclasses can pass them to their display objects. `updateOnScreen`
 * later derives the world rectangle from the anchor, the offsets and the art, and tests it against
 * the view. Parent and child hold plain pointers to each other, which `dispose` and the destructor
 * both undo.
 */
#include "gpurenderer/world/IsoVisual.h"

#include "base/Numbers.h"
#include "gpurenderer/art/ArtAssetInstance.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"

namespace mirel::gpurenderer {

namespace {

constexpr double DEPTH_PER_ROW = 0.001;
/// Within a diagonal row, the greater x stands in front.
constexpr double TIE_BREAK = 0.0001;

} // namespace

IsoVisual::~IsoVisual() {
    releaseAttachments();
}

void IsoVisual::setPosition(double x, double y, double z) {
    projectionPoint = attachToObject ? attachToObject->projectionPoint + Point(x, y)
                                     : CoordinateConvertor::convertFromTileToWorldPixels({x, y});
    sortIndex = isContained() ? attachToObject->sortIndex : getSortIndex(x, y, z);
    // Children read this visual's anchor and sort index, so both must be set before they are
    // placed again.
    for (auto* child : attachedObjects)
        child->setPosition(child->_x, child->_y);
    _x = x;
    _y = y;
    // `_z` holds the depth, not the `z` passed in. Tile (10, 20) has index 30.001 and depth
    // 0.030001; from an index of 1000 on, the depth stays at 1.
    _z = std::clamp(sortIndex * DEPTH_PER_ROW, 0.0, 1.0);
    needsSorting = true;
    setNeedsUpdate();
}

double IsoVisual::getSortIndex(double x, double y, double z) const {
    // Tiles (3, 2) and (2, 3) share row 5 and get 5.0003 and 5.0002, so the first is in front.
    return x + y + TIE_BREAK * x + z;
}

// Raises no update: the offsets count from the next `updateOnScreen`.
void IsoVisual::setImageOffsets(double x, double y) {
    _imageOffsetX = x;
    _imageOffsetY = y;
}

void IsoVisual::setScaleX(double scale) {
    _scaleX = scale;
    for (auto* child : attachedObjects)
        child->setScaleX(scale);
}

void IsoVisual::setScaleY(double scale) {
    _scaleY = scale;
    for (auto* child : attachedObjects)
        child->setScaleY(scale);
}

void IsoVisual::setTint(std::uint32_t rgb) {
    // Setting the same tint again does not reach the children, so one that was tinted on its own
    // since then keeps its colour.
    if (rgb == _tint)
        return;
    _tint = rgb;
    hasTintOrAlphaApplied = true;
    for (auto* child : attachedObjects)
        child->setTint(rgb);
    setNeedsUpdate();
}

void IsoVisual::setAlpha(double alpha) {
    if (alpha == _alpha)
        return;
    _alpha = alpha;
    hasTintOrAlphaApplied = true;
    for (auto* child : attachedObjects)
        child->setAlpha(alpha);
    setNeedsUpdate();
}

void IsoVisual::setEnableAnimation(bool enable) {
    if (enable == _enableAnimation)
        return;
    _enableAnimation = enable;
    auto& juggler = World::instance().worldAnimJuggler();
    if (!enable)
        juggler.removeObject(*this);
    else if (artAssetInstance && artAssetInstance->currentFrameAnimated)
        juggler.addObject(*this);
}

void IsoVisual::setIsVisible(bool visible) {
    if (visible == _isVisible)
        return;
    _isVisible = visible;
    visibilityChanged = true;
    setNeedsUpdate();
}

void IsoVisual::attach(IsoVisual& child, bool contained) {
    // Leaves the former parent first, so that a child is never in two lists.
    if (child.attachToObject)
        child.attachToObject->detach(child);
    if (contained && !containerSprite)
        containerSprite = std::make_shared<gpu::Sprite>();

    child.attachToObject = this;
    child.containedAttach = contained;
    // Runs after the parent is set, because the child's x and y now count as pixels from its
    // anchor: (4, -10) under an anchor at (300, 200) lands at (304, 190).
    child.setPosition(child._x, child._y);
    child.setAlpha(_alpha);
    child.setTint(_tint);
    child.setScaleX(_scaleX);
    child.setScaleY(_scaleY);
    attachedObjects.push_back(&child);
    markStateChanged();
}

void IsoVisual::detach(IsoVisual& child) {
    // A visual that is not attached here is left untouched.
    if (std::erase(attachedObjects, &child) == 0)
        return;
    child.attachToObject = nullptr;
    child.markStateChanged();
}

void IsoVisual::dispose() {
    _disposed = true;
    disposeVisual();
    artAssetInstance.reset();
    onScreen = false;
    wasOnScreen = false;
    setNeedsUpdate();
    containerSprite.reset();
    releaseAttachments();
}

void IsoVisual::releaseAttachments() {
    if (attachToObject)
        attachToObject->detach(*this);
    // `detach` shortens the list, so the loop takes the last child until none is left. The
    // qualified call bypasses overrides and is certain to remove the child, without which the loop
    // would not end.
    while (!attachedObjects.empty())
        IsoVisual::detach(*attachedObjects.back());
}

void IsoVisual::setNeedsUpdate() {
    _needsUpdate = true;
    if (_world)
        _world->queueUpdate(*this);
}

void IsoVisual::markStateChanged() {
    stateChanged = true;
    setNeedsUpdate();
}

void IsoVisual::updateSorting(const IntRect& view) {
    const bool looksOpaque = !neverSortByTexture && _alpha == 1 && _tint == NO_TINT;
    const bool zoomedOut =
        view.getWidth() > MIN_TEXTURE_SORT_WIDTH && view.getHeight() > MIN_TEXTURE_SORT_HEIGHT;
    // A contained child also follows its parent's last result. Otherwise the visual must be
    // untinted and fully opaque, and the view larger in both directions: 2048 by 1600 still sorts,
    // 2049 by 1537 uses depth.
    const bool byTexture = (isContained() && attachToObject->_sortByTexture) || (looksOpaque && zoomedOut);
    if (byTexture != _sortByTexture) {
        _sortByTexture = byTexture;
        sortingChanged = true;
    }
}

void IsoVisual::updateOnScreen(const IntRect& view) {
    // Keeping the former value beside the new one lets a caller tell entering from leaving.
    // Without art the method ends here with `onScreen` false and `_needsUpdate` unchanged.
    wasOnScreen = std::exchange(onScreen, false);
    if (!artAssetInstance || !artAssetInstance->localRect)
        return;

    // The box must be brought to the current scale before it is read. With the origin at (500,
    // 300), a box from (-32, -60) to (32, 4) gives a rectangle from (468, 240) to (532, 304).
    artAssetInstance->updateLocalRectWithScale(_scaleX, _scaleY);
    const auto& local = *artAssetInstance->localRect;
    const auto origin = projectionPoint + Point(_imageOffsetX, _imageOffsetY);
    projectionRect = {toInt(origin.x + local.x1), toInt(origin.y + local.y1), toInt(origin.x + local.x2),
                      toInt(origin.y + local.y2)};
    onScreen = projectionRect.doesInterSect(view);
    _needsUpdate = false;
}

} // namespace mirel::gpurenderer
