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

void Camera::move(double x, double y) {
    _centre = {x, y};
    if (const auto* map = _world.getMap(); map && map->mapWidth() > 0 && map->mapHeight() > 0)
        _centre = {std::clamp<double>(x, 0, map->mapWidth()), std::clamp<double>(y, 0, map->mapHeight())};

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
