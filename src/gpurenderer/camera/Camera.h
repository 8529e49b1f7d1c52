#pragma once

#include "gpurenderer/camera/ICameraControl.h"

#include <optional>

namespace mirel::gpurenderer {

class World;

/// Runs a camera's timed move and timed zoom: linear, and independent of each other.
class CameraLerpHelper {
public:
    explicit CameraLerpHelper(ICameraControl& camera) : _camera(camera) {}

    void startMoveLerp(Point start, Point end, int durationMs, Callback<> onFinish);
    void stopMoveLerp(const Callback<>& onFinish, bool jumpToEnd);
    void startZoomLerp(double start, double end, int durationMs, Callback<> onFinish);
    void stopZoomLerp(const Callback<>& onFinish, bool jumpToEnd);
    void update();

    bool performMoveLerp() const { return _move.has_value(); }
    bool performZoomLerp() const { return _zoom.has_value(); }

private:
    template <class Value>
    struct Lerp {
        Value start;
        Value end;
        double endTime;
        int duration;
        Callback<> onFinish;
    };

    template <class Value>
    void advance(std::optional<Lerp<Value>>& lerp);
    template <class Value>
    void stop(std::optional<Lerp<Value>>& lerp, const Callback<>& onFinish, bool jumpToEnd);
    void apply(Point centre) { _camera.move(centre.x, centre.y); }
    void apply(double factor) { _camera.zoom(factor); }

    ICameraControl& _camera;
    std::optional<Lerp<Point>> _move;
    std::optional<Lerp<double>> _zoom;
};

/// The world's one camera. It moves and scales the world's container, and has the world dispatch "change".
class Camera : public ICameraControl {
public:
    /// Tiles of mist beyond the explored land over which the middle of the screen may still go.
    static constexpr double EXPLORED_MARGIN = 6;

    explicit Camera(World& world) : _world(world) {}
    Camera(const Camera&) = delete;

    void zoom(double factor) override;
    void zoomLerp(double factor, int durationMs, Callback<> onFinish = {}) override;
    void stopZoomLerp(const Callback<>& onFinish = {}, bool jumpToEnd = false) override;
    double getZoom() const override { return _zoom; }
    void update() override { _lerps.update(); }
    void moveLerp(double x, double y, int durationMs, Callback<> onFinish = {}) override;
    void stopMoveLerp(const Callback<>& onFinish = {}, bool jumpToEnd = false) override;
    void move(double x, double y) override;
    void pan(double dx, double dy) override;
    IntRect getViewableArea() const override { return IntRect::fromRectangle(_viewableArea); }
    void setViewableAreaSize(int width, int height) override;
    /// Screen pixels at the top that the interface covers. The point the camera looks at then sits in the
    /// middle of the rest of the screen, so that what is centred on is not hidden under the top bar.
    void setTopInset(double pixels);
    double topInset() const { return _topInset; }
    double x() const override { return _centre.x; }
    double y() const override { return _centre.y; }
    bool isLerping() const override { return _lerps.performMoveLerp() || _lerps.performZoomLerp(); }

private:
    void resizeViewableArea(int width, int height);
    Point clampToMap(Point centre) const;

    World& _world;
    CameraLerpHelper _lerps{*this};
    Point _centre;
    double _zoom = 1;
    Rectangle _viewableArea;
    double _topInset = 0;
};

} // namespace mirel::gpurenderer
