#include "gpurenderer/camera/Camera.h"

#include "foundation/Clock.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/CoordinateConvertor.h"
#include "gpurenderer/world/World.h"
#include "platform/gpu/Scene.h"

namespace mirel::gpurenderer {

template <class Value>
void CameraLerpHelper::advance(std::optional<Lerp<Value>>& lerp) {
    if (!lerp)
        return;
    const double remaining = lerp->endTime - Clock::currentTimeMS();
    if (remaining > 0)
        return apply(lerp->end - (lerp->end - lerp->start) * (remaining / lerp->duration));

    apply(lerp->end);
    // A listener of that last step may have stopped it.
    if (const auto finished = std::exchange(lerp, std::nullopt))
        finished->onFinish();
}

template <class Value>
void CameraLerpHelper::stop(std::optional<Lerp<Value>>& lerp, const Callback<>& onFinish, bool jumpToEnd) {
    if (!lerp || lerp->onFinish != onFinish)
        return;
    const auto end = lerp->end;
    lerp.reset();
    if (jumpToEnd)
        apply(end);
}

void CameraLerpHelper::startMoveLerp(Point start, Point end, int durationMs, Callback<> onFinish) {
    _move = {start, end, Clock::currentTimeMS() + durationMs, durationMs, std::move(onFinish)};
}

void CameraLerpHelper::stopMoveLerp(const Callback<>& onFinish, bool jumpToEnd) {
    stop(_move, onFinish, jumpToEnd);
}

void CameraLerpHelper::startZoomLerp(double start, double end, int durationMs, Callback<> onFinish) {
    _zoom = {start, end, Clock::currentTimeMS() + durationMs, durationMs, std::move(onFinish)};
}

void CameraLerpHelper::stopZoomLerp(const Callback<>& onFinish, bool jumpToEnd) {
    stop(_zoom, onFinish, jumpToEnd);
}

void CameraLerpHelper::update() {
    advance(_move);
    advance(_zoom);
}

void Camera::zoom(double factor) {
    _zoom = factor;
    _world.sprite()->setScale(factor);
    const auto& scene = gpu::Scene::instance();
    resizeViewableArea(scene.stageWidth(), scene.stageHeight());
    move(_centre.x, _centre.y);
}

void Camera::zoomLerp(double factor, int durationMs, Callback<> onFinish) {
    _lerps.startZoomLerp(_zoom, factor, durationMs, std::move(onFinish));
}

void Camera::stopZoomLerp(const Callback<>& onFinish, bool jumpToEnd) {
    _lerps.stopZoomLerp(onFinish, jumpToEnd);
}

void Camera::moveLerp(double x, double y, int durationMs, Callback<> onFinish) {
    _lerps.startMoveLerp(_centre, {x, y}, durationMs, std::move(onFinish));
}

void Camera::stopMoveLerp(const Callback<>& onFinish, bool jumpToEnd) {
    _lerps.stopMoveLerp(onFinish, jumpToEnd);
}

/// The place is a diamond on screen. Each corner of the viewable area lies a fixed number of tiles away from the
/// centre along both tile axes; keeping every corner within 0 and the map's size keeps the whole screen on the
/// place, so that no drag or zoom shows the empty space beyond it. A screen too large for that keeps the place
/// in sight instead: on each screen axis the place covers the screen, or the screen holds the whole place.
Point Camera::clampToMap(Point centre) const {
    const auto* map = _world.getMap();
    if (!map || map->mapWidth() <= 0 || map->mapHeight() <= 0)
        return centre;
    // Beyond the explored land lies only mist: however far a drag or its coasting goes, the middle of the
    // screen stays within a margin of it, so that the village is always in sight.
    if (const auto land = map->revealedBounds()) {
        centre.x = std::clamp(centre.x, land->left() - EXPLORED_MARGIN, land->right() + EXPLORED_MARGIN);
        centre.y = std::clamp(centre.y, land->top() - EXPLORED_MARGIN, land->bottom() + EXPLORED_MARGIN);
    }

    const double left = _viewableArea.width / 2;
    const double top = (_viewableArea.height + _topInset / _zoom) / 2;
    const double bottom = _viewableArea.height - top;
    const Point size(map->mapWidth(), map->mapHeight());
    double reach[2][2] = {{0, 0}, {0, 0}}; // tile offsets of the corners: [axis][lowest, highest]
    for (const Point corner : {Point(-left, -top), Point(left, -top), Point(-left, bottom), Point(left, bottom)}) {
        const double offsets[2] = {corner.x / CoordinateConvertor::TILE_WIDTH +
                                       corner.y / CoordinateConvertor::TILE_HEIGHT,
                                   corner.y / CoordinateConvertor::TILE_HEIGHT -
                                       corner.x / CoordinateConvertor::TILE_WIDTH};
        for (int axis = 0; axis < 2; ++axis) {
            reach[axis][0] = std::min(reach[axis][0], offsets[axis]);
            reach[axis][1] = std::max(reach[axis][1], offsets[axis]);
        }
    }
    if (-reach[0][0] <= size.x - reach[0][1] && -reach[1][0] <= size.y - reach[1][1])
        return {std::clamp(centre.x, -reach[0][0], size.x - reach[0][1]),
                std::clamp(centre.y, -reach[1][0], size.y - reach[1][1])};

    using Convert = CoordinateConvertor;
    const auto span = [](double value, double low, double high, double before, double after) {
        return high - low >= before + after ? std::clamp(value, low + before, high - after)
                                            : std::clamp(value, high - after, low + before);
    };
    const Point pixels = Convert::convertFromTileToWorldPixels(centre);
    const Point clamped(span(pixels.x, Convert::convertFromTileToWorldPixels({0, size.y}).x,
                             Convert::convertFromTileToWorldPixels({size.x, 0}).x, left, left),
                        span(pixels.y, Convert::convertFromTileToWorldPixels({0, 0}).y,
                             Convert::convertFromTileToWorldPixels(size).y, top, bottom));
    return Convert::convertFromProjectionToTile(clamped, false);
}

void Camera::move(double x, double y) {
    _centre = clampToMap({x, y});

    const auto centre = CoordinateConvertor::convertFromTileToWorldPixels(_centre);
    _viewableArea.x = centre.x - _viewableArea.width / 2;
    _viewableArea.y = centre.y - (_viewableArea.height + _topInset / _zoom) / 2;
    _world.sprite()->setPosition(-_viewableArea.topLeft() * _zoom);
    _world.updateAll = true;
    _world.dispatchChange();
}

void Camera::pan(double dx, double dy) {
    if (dx == 0 && dy == 0)
        return;
    const auto target = CoordinateConvertor::convertFromTileToWorldPixels(_centre) - Point(dx, dy) / _zoom;
    const auto tile = CoordinateConvertor::convertFromProjectionToTile(target);
    move(tile.x, tile.y);
}

void Camera::setViewableAreaSize(int width, int height) {
    const bool placed = _viewableArea.width > 0;
    resizeViewableArea(width, height);
    // A resized screen keeps looking at the same spot.
    if (placed)
        move(_centre.x, _centre.y);
}

void Camera::setTopInset(double pixels) {
    if (std::exchange(_topInset, pixels) != pixels && _viewableArea.width > 0)
        move(_centre.x, _centre.y);
}

void Camera::resizeViewableArea(int width, int height) {
    _viewableArea.width = width / _zoom;
    _viewableArea.height = height / _zoom;
    _world.updateAll = true;
}

} // namespace mirel::gpurenderer
