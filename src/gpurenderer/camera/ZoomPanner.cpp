/*
 * Routes touch events by the number of fingers: one goes through the pan steps, two through the
 * pinch steps. Pan distances are handed to the inertia helper, and a pan lasts until that helper
 * reports that coasting has halted, while zooms go straight to the world's camera. Limits and the
 * default zoom are kept for a screen scale of 1 and multiplied by `_screenScale` on use. Events go
 * out in the middle of steps, so a listener can change the state that the next lines read.
 */
#include "gpurenderer/camera/ZoomPanner.h"

#include "base/Numbers.h"
#include "gpurenderer/world/World.h"
#include "platform/display/Stage.h"
#include "platform/gpu/Touch.h"

#include <algorithm>
#include <cmath>

namespace mirel::gpurenderer {

namespace {

using gpu::TouchPhase;

/// Radians within one move.
constexpr double ROTATE_THRESHOLD = 0.1;
/// The zoom grows by this factor for each step of the wheel away from the player.
constexpr double WHEEL_ZOOM_FACTOR = 1.1;

Camera& camera() {
    return World::instance().camera();
}

} // namespace

ZoomPanner::ZoomPanner(TouchableSprite& surface) : _surface(surface) {
    // A viewable area without width is taken as a world that has not started, so the default zoom
    // waits for INIT.
    if (camera().getViewableArea().getWidth() == 0)
        World::instance().events().once(Event::INIT, this, &ZoomPanner::applyDefaultZoom);
    else
        applyDefaultZoom();
    surface.addEventListener(gpu::TouchEvent::TOUCH, this, &ZoomPanner::onTouch);
    display::Stage::instance().addEventListener(display::DisplayEvent::RESIZE, this,
                                                &ZoomPanner::onStageResized);
}

void ZoomPanner::applyDefaultZoom() {
    _screenScale = display::Stage::instance().uiScale();
    camera().zoom(_zoomDefault * _screenScale);
}

void ZoomPanner::onStageResized() {
    const double scale = display::Stage::instance().uiScale();
    if (scale == _screenScale)
        return;
    // The exchange yields the old scale and stores the new one, so the player's own zoom stays in
    // proportion: 0.9 at scale 1 becomes 1.8 at scale 2.
    camera().zoom(camera().getZoom() * scale / std::exchange(_screenScale, scale));
    // After the zoom: the widgets over the world take their size from it.
    announceZoom();
}

void ZoomPanner::setZoomDefault(double factor) {
    _zoomDefault = factor;
    applyDefaultZoom();
}

bool ZoomPanner::isIntentPanning() const {
    // Each axis is tested alone, so a move of (8, 8) is still a tap, and so is a long drag that
    // came back to its start.
    const auto moved = _lastPosition - _beginPosition;
    return std::abs(moved.x) > PAN_INTENDED_DELTA || std::abs(moved.y) > PAN_INTENDED_DELTA;
}

void ZoomPanner::update() {
    if (_inertia)
        _inertia->update();
}

void ZoomPanner::zoomToPercentage(double fraction, double durationMs) {
    const double target = (_zoomOutLimit + (_zoomInLimit - _zoomOutLimit) * fraction) * _screenScale;
    announceZoom();
    camera().zoomLerp(target, toInt(durationMs), {this, &ZoomPanner::announceZoom});
}

void ZoomPanner::onTouch(gpu::TouchEvent& event) {
    const auto touches = event.getTouches(_surface);
    if (touches.size() == 1)
        handlePan(touches[0]);
    else if (touches.size() == 2)
        handlePinch(touches[0], touches[1]);
}

void ZoomPanner::handlePinch(const gpu::Touch& a, const gpu::Touch& b) {
    if (isPanning)
        dispatchEvent(Event::COMPLETE);
    isPanning = false;
    if (camera().isLerping())
        return;

    const auto either = [&](TouchPhase phase) { return a.phase == phase || b.phase == phase; };
    if (either(TouchPhase::BEGAN))
        _zooming = true;
    else if (_zooming && either(TouchPhase::MOVED))
        pinchStep(a.getLocation(_surface) - b.getLocation(_surface),
                  a.getPreviousLocation(_surface) - b.getPreviousLocation(_surface));
    else
        _zooming = false;
}

void ZoomPanner::pinchStep(Point span, Point previousSpan) {
    const double turn = std::atan2(span.y, span.x) - std::atan2(previousSpan.y, previousSpan.x);
    if (std::abs(turn) > ROTATE_THRESHOLD) {
        dispatchEvent(GESTURE_ROTATE);
        return;
    }
    // The change is added: 60 pixels more spread with the adjuster at 600 takes 0.75 to 0.85. A
    // step past a limit is dropped whole, where `wheelZoom` clamps.
    const double factor = camera().getZoom() + (span.length() - previousSpan.length()) / _zoomAdjuster;
    if (zoomEnabled && factor >= _zoomOutLimit * _screenScale && factor <= _zoomInLimit * _screenScale) {
        announceZoom();
        camera().zoom(factor);
    }
}

void ZoomPanner::wheelZoom(int steps) {
    if (!zoomEnabled || camera().isLerping())
        return;
    // `std::clamp` requires that the far limit is not above the near one. Three steps from 0.75
    // give 0.75 * 1.331, about 0.998.
    const double factor = std::clamp(camera().getZoom() * std::pow(WHEEL_ZOOM_FACTOR, steps),
                                     _zoomOutLimit * _screenScale, _zoomInLimit * _screenScale);
    if (factor == camera().getZoom())
        return;
    announceZoom();
    camera().zoom(factor);
}

void ZoomPanner::handlePan(const gpu::Touch& touch) {
    _zooming = false;
    // Only a new touch starts a pan: the finger left over from a pinch, or one whose pan a
    // listener cancelled, moves nothing until it is put down again.
    if (!isPanning && touch.phase != TouchPhase::BEGAN)
        return;

    const auto position = _surface.parent() ? touch.getLocation(*_surface.parent()) : touch.global;
    if (!panningEnabled || camera().isLerping()) {
        // The position still follows the finger, so that panning does not jump once it is possible
        // again.
        _lastPosition = position;
    } else if (touch.phase == TouchPhase::BEGAN) {
        isPanning = true;
        _lastPosition = position;
        _beginPosition = position;
        dispatchEvent(SCROLL);
    } else if (touch.phase == TouchPhase::MOVED) {
        panStep(position);
    } else if (touch.phase == TouchPhase::ENDED && _inertia && !_inertia->isPerformingInertia()) {
        // `isPanning` stays true while the world coasts; `finishPan` clears it when the helper
        // calls back.
        _inertia->stop();
        _inertia->addEventCompleteCallback({this, &ZoomPanner::finishPan});
    }
}

void ZoomPanner::panStep(Point position) {
    const auto delta = position - _lastPosition;
    if (delta == Point())
        return;
    dispatchEvent(Event::CHANGE);
    // The listener may have cancelled the pan just now, so the flag is read again before anything
    // moves.
    if (!isPanning)
        return;
    if (_inertia)
        _inertia->pan(delta.x, delta.y);
    _lastPosition = position;
}

void ZoomPanner::finishPan() {
    isPanning = false;
    dispatchEvent(Event::COMPLETE);
}

} // namespace mirel::gpurenderer
