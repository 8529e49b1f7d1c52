/*
 * Turns touch and wheel input into pans, zooms and taps, and runs the per-frame work of the
 * layout. Touches reach touchHandler, which splits them by number of fingers; the zoom panner
 * moves the world itself and reports back through events that hide or show layers and count pan
 * steps. Landing, lifting and further fingers share _suppressTap and _panningAmount, and from
 * these onLift decides whether a gesture ends as a tap for resolveTap. onCreated must run before
 * the rest, since the other methods use the panner without testing it.
 */
#include "engine/display/Layout.h"

#include "engine/Command.h"
#include "engine/console/BacktickActivation.h"
#include "engine/display/LayerManager.h"
#include "engine/input/UserInput.h"
#include "engine/place/GameObjectOld.h"
#include "engine/place/SPlace.h"
#include "foundation/Properties.h"
#include "game/module/editMode/MobileBuildModeManager.h"
#include "game/module/exploration/MobileExploreModeManager.h"
#include "game/module/interaction/InteractionGuide.h"
#include "game/module/physics/TileSpawnManager.h"
#include "gpurenderer/camera/ZoomPanner.h"
#include "gpurenderer/world/GpuStageHost.h"
#include "gpurenderer/world/TouchableSprite.h"
#include "gpurenderer/world/World.h"
#include "hud/IndicatorScaleHelper.h"
#include "model/Model.h"
#include "platform/display/InputRouter.h"
#include "platform/display/Stage.h"
#include "platform/gpu/Scene.h"
#include "shell/FrontController.h"

#include <cmath>

// The gestures and the camera. The pointer's targets and the map are in LayoutTargets.cpp.
namespace mirel::engine {

using gpu::TouchPhase;
using gpurenderer::ZoomPanner;

namespace {

/// A caption, or part of a container, that takes no input at all: a fly text, or the frame of a mode.
bool isOrnament(const display::DisplayObject* object) {
    // A container with its own mouse input off is not settled by this test, because its children
    // may still take input.
    if (!object->asContainer() && !object->mouseEnabled())
        return true;
    // The walk starts at the parent, and an ancestor counts only with both flags off. One with
    // just mouseEnabled off still lets its children be hit.
    for (const auto* container = object->parent(); container; container = container->parent())
        if (!container->mouseEnabled() && !container->mouseChildren())
            return true;
    return false;
}

bool isOnInterface(Point point) {
    // One object that is not an ornament is enough. With nothing under the point, all_of is true
    // for the empty list, so the point belongs to the world.
    return !std::ranges::all_of(Command::instance().getObjectsUnderPoint(point), isOrnament);
}

bool inTutorial() {
    return shell::FrontController::instance().getInTutorialMode();
}

/// The zoom that the content gives for this device.
std::optional<double> zoomConstant(const std::string& name) {
    const auto& device = shell::Properties::instance();
    const auto* constant = model::Model::instance().constantCodec().find(name + device.getDeviceSize());
    // A missing constant becomes NaN here, so it leaves by the same exit as a text that parses to
    // NaN.
    const double zoom = constant ? parseFloat(constant->string) : NOT_A_NUMBER;
    if (std::isnan(zoom))
        return std::nullopt;
    // A content value of 0.5 with a DPI ratio of 2 and an aspect ratio factor of 1 gives a zoom of
    // 1.0.
    return zoom * device.getScreenDPIRatio() * device.getScreenARRatio();
}

} // namespace

Layout::Layout() = default;
Layout::~Layout() = default;

void Layout::onCreated() {
    // The panner listens first, so it has seen each touch before this class does.
    _zoomPanner = create<ZoomPanner>(LayerManager::GPU_LAYER());
    _interactionGuide = create<game::InteractionGuide>();
    _tileSpawnManager = create<game::TileSpawnManager>();
    _stageHost = create<gpurenderer::GpuStageHost>(LayerManager::sharedGpuLayer());
    LayerManager::WORLD().addChildAt(_stageHost, 0);
    setWorldListeners();

    _zoomPanner->addEventListener(ZoomPanner::ZOOM_CHANGED, this,
                                  [] { hud::IndicatorScaleHelper::updateIndicatorScales(); });
    _zoomPanner->addEventListener(Event::CHANGE, this, &Layout::onPanStep);
    _zoomPanner->addEventListener(ZoomPanner::SCROLL, this, &Layout::stopPanForGhost);
    _zoomPanner->addEventListener(Event::COMPLETE, this, &Layout::showLayersAtRest);
    // A rotation does not toggle the console directly. It resets the quiet timer, which holds
    // toggleConsole and a delay of 500 ms.
    _zoomPanner->addEventListener(ZoomPanner::GESTURE_ROTATE, &_consoleQuietTimer, &Quiesce::reset);
}

gpu::Scene& Layout::gpuScene() {
    return gpu::Scene::instance();
}

void Layout::update() {
    _colorMatrix.update();
    _zoomPanner->update();
    updateCursorData();
    // Comes after updateCursorData because it passes on the object under the pointer, which that
    // call may just have changed.
    mouseHoverTestGobs();
}

void Layout::destroy() {
    clearMouseListeners();
    _consoleQuietTimer.destroy();
    expire();
    // The instance is handed over for release at the end of the frame, not dropped here, because
    // this method is still running on it.
    releaseAtFrameEnd(releaseInstance());
}

void Layout::setWorldListeners() {
    LayerManager::GPU_LAYER().addEventListener(gpu::TouchEvent::TOUCH, this, &Layout::touchHandler);
    UserInput::events().addEventListener(UserInput::WHEEL, this, &Layout::onWheel);
}

void Layout::clearMouseListeners() {
    // Listeners are removed by owner, so those that others have placed on the same layer stay. The
    // layout's listeners on the panner are not touched either.
    LayerManager::GPU_LAYER().removeEventListeners(this);
    UserInput::events().removeEventListeners(this);
}

void Layout::touchHandler(gpu::TouchEvent& event) {
    const auto touches = event.getTouches(LayerManager::GPU_LAYER());
    if (!isInteractive || touches.empty())
        return;

    if (touches.size() == 1)
        handleOneTouch(touches.front());
    else
        handleSeveralTouches(touches);
}

void Layout::handleOneTouch(const gpu::Touch& touch) {
    if (touch.phase == TouchPhase::HOVER)
        return;

    isTouchDown = touch.phase == TouchPhase::BEGAN || touch.phase == TouchPhase::MOVED;
    if (touch.phase == TouchPhase::BEGAN)
        onTouchBegan();
    else if (touch.phase == TouchPhase::ENDED)
        onLift();
}

void Layout::handleSeveralTouches(const std::vector<gpu::Touch>& touches) {
    const auto countOf = [&](TouchPhase phase) {
        return std::ranges::count(touches, phase, &gpu::Touch::phase);
    };

    isTouchDown = true;
    // The second finger's landing decides whether this pinch may zoom; the first of the two to
    // lift gives both gestures back.
    if (touches.size() == 2 && countOf(TouchPhase::BEGAN) > 0)
        zoomGestureUIHitTest(touches[0].global, touches[1].global);
    else if (touches.size() == 2 && countOf(TouchPhase::ENDED) > 0)
        allowGestures();
    else
        _suppressTap = countOf(TouchPhase::ENDED) < std::ssize(touches);
}

void Layout::onTouchBegan() {
    // A finger lands without warning, and the world may have moved under a resting mouse.
    sampleCursorData();
    _suppressTap = isTouchingUI();
}

void Layout::onLift() {
    // Done before the early return, so that a lift that is no tap still undoes what the landing
    // switched off.
    allowGestures();
    // The exchange uses up the flag, so it cannot swallow the tap of the next gesture. While the
    // camera is gliding, a lift does nothing more.
    if (std::exchange(_suppressTap, false) || gpurenderer::World::instance().camera().isLerping())
        return;

    // Counted steps alone do not make a pan: if the panner sees no intent behind them, the lift
    // still resolves as a tap.
    if (_panningAmount > 0 && _zoomPanner->isIntentPanning())
        _panningAmount = 0;
    else
        resolveTap();
    // A ghost that was dragged or tapped under the placement strip comes out from under it.
    game::MobileBuildModeManager::keepGhostInSight();
}

void Layout::allowGestures() {
    setPanningEnabled(true);
    setZoomingEnabled(true);
}

bool Layout::isTouchingUI() {
    // The very point that the interface is hit at: a finger's point between pixels, just below a panel, is
    // the world's, not lost to both.
    const bool touching = LayerManager::LOADING().numChildren() > 0 || isOnInterface(_cursorPoint);
    setPanningEnabled(!touching);
    return touching;
}

void Layout::zoomGestureUIHitTest(Point first, Point second) {
    // Zooming goes off only when both fingers are on the interface. With one on a panel and one on
    // the world, the pinch still zooms.
    setZoomingEnabled(!isOnInterface(first) || !isOnInterface(second));
}

void Layout::onWheel() {
    // The step is reported to Command wherever the pointer is; the test below governs just the
    // zoom of the world.
    Command::instance().addZoom(UserInput::lastMousewheelChange() < 0 ? -Command::ZOOM_STEP
                                                                      : Command::ZOOM_STEP);
    // Over the interface the wheel scrolls what it is over.
    if (!isOnInterface(display::Stage::instance().inputRouter().pointer()))
        _zoomPanner->wheelZoom(UserInput::lastMousewheelChange());
}

bool Layout::stopPanForGhost() {
    // Answers true only when it has really stopped a pan, which lets onPanStep tell a cancelled
    // step from a real one.
    if (!_zoomPanner->isPanning || !Command::instance().sPlace().cursorObjControl().isTouchingGob)
        return false;
    _zoomPanner->isPanning = false;
    // Without this, onLift could take the steps made before the stop for a pan and skip
    // resolveTap.
    _panningAmount = 0;
    return true;
}

void Layout::onPanStep() {
    // A cancelled step must not be counted or leave the overlays hidden, so the resting state is
    // restored at once.
    if (stopPanForGhost())
        return showLayersAtRest();
    LayerManager::ISO_OVERLAYS().setVisible(false);
    ++_panningAmount;
}

void Layout::showLayersAtRest() {
    // Exploring and editing keep the overlays hidden after a pan too, while the UI layer is shown
    // in every case.
    if (!game::MobileExploreModeManager::instance().isActive() &&
        !game::MobileBuildModeManager::instance().isEditActive())
        LayerManager::ISO_OVERLAYS().setVisible(true);
    LayerManager::UI().setVisible(true);
}

void Layout::toggleConsole() {
    BacktickActivation::instance().toggleBacktick();
}

void Layout::setShowUI(bool shown) {
    LayerManager::instance().showUI(shown);
}

void Layout::setPanningEnabled(bool enabled) {
    // allowGestures and isTouchingUI also come through here, so a lift during the tutorial does
    // not bring panning back.
    _zoomPanner->panningEnabled = enabled && !inTutorial();
}

void Layout::setZoomingEnabled(bool enabled) {
    _zoomPanner->zoomEnabled = enabled && !inTutorial();
}

void Layout::setPanInertiaHelper(gpurenderer::IPanInertiaHelper* helper) {
    _zoomPanner->setPanInertiaHelper(helper);
}

void Layout::zoomToPercentage(double fraction, Millis duration) {
    _zoomPanner->zoomToPercentage(fraction, duration.count());
}

void Layout::setZoomLevels() {
    // The three constants are independent: one that yields no zoom leaves the panner's value as it
    // was. The "in" limit goes to the panner's minimum and the "out" limit to its maximum.
    if (const auto zoom = zoomConstant("ZOOM_DEFAULT"))
        _zoomPanner->setZoomDefault(*zoom);
    if (const auto zoom = zoomConstant("ZOOM_IN_LIMIT"))
        _zoomPanner->setZoomMin(*zoom);
    if (const auto zoom = zoomConstant("ZOOM_OUT_LIMIT"))
        _zoomPanner->setZoomMax(*zoom);
}

void Layout::addZoomChangeEvent(Listener listener) {
    _zoomPanner->addEventListener(ZoomPanner::ZOOM_CHANGED, std::move(listener));
}

void Layout::removeZoomChangeEvent(const Listener& listener) {
    _zoomPanner->removeEventListener(ZoomPanner::ZOOM_CHANGED, listener);
}

void Layout::addPanEvents(Listener startPan, Listener endPan) {
    _zoomPanner->addEventListener(Event::CHANGE, std::move(startPan));
    _zoomPanner->addEventListener(Event::COMPLETE, std::move(endPan));
}

void Layout::attachGameObject(GameObjectOld& object) {
    // getZoom is fixed at 1 in this class, so the object is rescaled to 1 whatever the panner's
    // zoom.
    object.rescale(getZoom());
}

void Layout::panCamera(const Vector3& offset) {
    _cameraTarget += offset;
    // Both targets move together, so a pan leaves no distance between them to catch up, unlike
    // centerOnXYZ, which sets the target alone.
    _lastCameraTarget = _cameraTarget;
}

void Layout::setSize(double, double) {
    // The size itself is not used; a resize just settles the target and marks the movement circle
    // for renewal.
    _lastCameraTarget = _cameraTarget;
    _movement.circleDirty = true;
}

void Layout::enablePanMode(bool enabled) {
    // Asking for the mode that is already set does nothing.
    if (std::exchange(_panMode, enabled) != enabled)
        setWorldListeners();
}

void Layout::setColorMatrixFilter(Millis duration, const display::ColorMatrix& matrix) {
    _colorMatrix.blendTo(matrix, duration);
}

} // namespace mirel::engine
