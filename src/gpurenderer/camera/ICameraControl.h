#pragma once

#include "base/Callback.h"
#include "foundation/IntRect.h"

namespace mirel::gpurenderer {

/// Decides which part of the world is seen. Positions are tiles and durations milliseconds.
///
/// A new timed move or zoom replaces the running one, whose callback is then never called. A stop takes
/// effect only when it is given the callback that the running one was started with, and does not call it.
class ICameraControl {
public:
    virtual ~ICameraControl() = default;

    /// Screen pixels per world pixel. The limits are the caller's business.
    virtual void zoom(double factor) = 0;
    virtual void zoomLerp(double factor, int durationMs, Callback<> onFinish = {}) = 0;
    virtual void stopZoomLerp(const Callback<>& onFinish = {}, bool jumpToEnd = false) = 0;
    virtual double getZoom() const = 0;

    /// Advances the timed move and zoom.
    virtual void update() = 0;

    virtual void moveLerp(double x, double y, int durationMs, Callback<> onFinish = {}) = 0;
    virtual void stopMoveLerp(const Callback<>& onFinish = {}, bool jumpToEnd = false) = 0;
    /// Centres the view on that point, or on the nearest one of the map.
    virtual void move(double x, double y) = 0;
    /// Lets the world follow a drag of that many screen pixels.
    virtual void pan(double dx, double dy) = 0;

    /// The world pixels on screen.
    virtual IntRect getViewableArea() const = 0;
    /// Takes screen pixels. Once the view has a size, its middle stays on the same tile.
    virtual void setViewableAreaSize(int width, int height) = 0;

    /// The tile point that the view is centred on.
    virtual double x() const = 0;
    virtual double y() const = 0;
    virtual bool isLerping() const = 0;
};

} // namespace mirel::gpurenderer
