#pragma once

#include "base/Instances.h"
#include "gpurenderer/camera/ZoomPanner.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// Lets the view glide on when the finger lifts. Speeds are screen pixels a frame.
class PanInertiaHelper : public Tracked, public gpurenderer::IPanInertiaHelper {
public:
    /// The speed is multiplied by `deceleration` every frame.
    void setup(double maxSpeed, double deceleration) override;
    void pan(double dx, double dy) override;
    void stop() override { _performingInertia = true; }
    void update() override;
    bool isPerformingInertia() const override { return _performingInertia; }
    void addEventCompleteCallback(Listener callback) override;
    void removeEventCompleteCallback(const Listener& callback) override;

private:
    double _maxSpeed = 0;
    double _deceleration = 0;
    Point _speed;
    bool _performingInertia = false;
    EventDispatcher _events;
};

/// Tunes the helper from the content, and gives it to the layout.
class PanInertiaModule : public Tracked, public ui::IModule, public Singleton<PanInertiaModule> {
public:
    void setup() override;

private:
    void install();

    PanInertiaHelper _helper;
};

} // namespace mirel::game
