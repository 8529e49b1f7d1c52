#pragma once

#include "base/Events.h"
#include "base/Geometry.h"

namespace mirel::gpu {
struct Touch;
class TouchEvent;
} // namespace mirel::gpu

namespace mirel::gpurenderer {

class TouchableSprite;

/// Moves the camera with a drag, and lets it coast afterwards. Whoever implements it is also `Tracked`.
class IPanInertiaHelper {
public:
    virtual ~IPanInertiaHelper() = default;

    virtual void setup(double maxSpeed, double deceleration) = 0;
    /// Pans at once, and ends any coasting.
    virtual void pan(double dx, double dy) = 0;
    /// The finger has lifted: coasting starts.
    virtual void stop() = 0;
    virtual void update() = 0;
    virtual bool isPerformingInertia() const = 0;
    /// Runs whenever coasting comes to a halt. The same callback is kept once.
    virtual void addEventCompleteCallback(Listener callback) = 0;
    virtual void removeEventCompleteCallback(const Listener& callback) = 0;
};

/// Turns touches on the world into camera motion: one finger pans, two pinch; so does the mouse wheel, which the
/// engine's layout hands on when it turns over the world. Its zooms are for a screen of
/// the layout's size, and grow with the stage's `uiScale`, also when the window is resized.
///
/// Dispatches "scroll" when a pan starts, "change" before each of its moves, "complete" when it has ended,
/// "zoomChanged" before each pinch step and around a timed zoom, and "gestureRotate" when two fingers turn.
class ZoomPanner : public EventDispatcher {
public:
    static constexpr double ZOOM_ADJUSTER = 600;
    static constexpr double ZOOM_DEFAULT = 0.75;
    /// "Min" and "max" are the camera's distance: the minimum is the largest zoom factor.
    static constexpr double ZOOM_MIN = 1.5;
    static constexpr double ZOOM_MAX = 0.15;
    static constexpr double PAN_INTENDED_DELTA = 10;

    static constexpr std::string_view SCROLL = "scroll";
    static constexpr std::string_view ZOOM_CHANGED = "zoomChanged";
    static constexpr std::string_view GESTURE_ROTATE = "gestureRotate";

    /// Applies the default zoom as soon as the world has started.
    explicit ZoomPanner(TouchableSprite& surface);

    /// Whether the current pan went far enough not to be a tap.
    bool isIntentPanning() const;
    /// Without one, drags move nothing. It is not owned.
    void setPanInertiaHelper(Weak<IPanInertiaHelper> helper) { _inertia = std::move(helper); }
    void update();

    /// Zooms in by a tenth for each step of the mouse wheel away from the player, out for each towards.
    void wheelZoom(int steps);
    /// 0 is the farthest zoom and 1 the nearest.
    void zoomToPercentage(double fraction, double durationMs);
    /// Pixels of finger spread per unit of zoom.
    void setZoomAdjuster(double pixels) { _zoomAdjuster = pixels; }
    /// Also applies it.
    void setZoomDefault(double factor);
    double zoomMin() const { return _zoomInLimit; }
    double zoomMax() const { return _zoomOutLimit; }
    void setZoomMin(double zoomInLimit) { _zoomInLimit = zoomInLimit; }
    void setZoomMax(double zoomOutLimit) { _zoomOutLimit = zoomOutLimit; }

    /// A listener of "scroll" or "change" clears this to cancel the pan.
    bool isPanning = false;
    bool panningEnabled = true;
    bool zoomEnabled = true;

private:
    void applyDefaultZoom();
    void onStageResized();
    void onTouch(gpu::TouchEvent& event);
    void handlePinch(const gpu::Touch& a, const gpu::Touch& b);
    void pinchStep(Point span, Point previousSpan);

    void handlePan(const gpu::Touch& touch);
    void panStep(Point position);
    void finishPan();
    void announceZoom() { dispatchEvent(ZOOM_CHANGED); }

    TouchableSprite& _surface;
    Weak<IPanInertiaHelper> _inertia;
    bool _zooming = false;
    double _zoomAdjuster = ZOOM_ADJUSTER;
    double _zoomDefault = ZOOM_DEFAULT;
    double _zoomInLimit = ZOOM_MIN;
    double _zoomOutLimit = ZOOM_MAX;
    /// The stage's `uiScale` that the camera's zoom was last set for.
    double _screenScale = 1;
    Point _lastPosition;
    Point _beginPosition;
};

} // namespace mirel::gpurenderer
