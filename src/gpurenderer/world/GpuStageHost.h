#pragma once

#include "foundation/Quiesce.h"
#include "platform/display/Sprite.h"
#include "platform/gpu/DisplayObject.h"

namespace mirel::gpu {
class Scene;
}

namespace mirel::gpurenderer {

/// The root of the GPU stage. It gives the world its map, and starts the world once that is on the stage.
class GpuMainContainer : public gpu::Sprite {
public:
    /// `worldLayer` holds the world's sprite.
    explicit GpuMainContainer(std::shared_ptr<gpu::DisplayObject> worldLayer)
        : _worldLayer(std::move(worldLayer)) {}

private:
    void onCreated() override;
    void startWorld();

    std::shared_ptr<gpu::DisplayObject> _worldLayer;
};

/// Starts the GPU scene when it joins the display stage, and then keeps the scene as large as that stage,
/// with the longer side as its width.
class GpuStageHost : public display::Sprite {
public:
    /// `worldLayer` holds the world's sprite.
    explicit GpuStageHost(std::shared_ptr<gpu::DisplayObject> worldLayer)
        : _worldLayer(std::move(worldLayer)) {}

    /// Null until the host is on the stage.
    gpu::Scene* scene() const;

private:
    void onCreated() override;
    void start();
    void onResize() { _resizeTimer.reset(); }
    void onResizeCompleted();

    std::shared_ptr<gpu::DisplayObject> _worldLayer;
    bool _started = false;
    /// Resize events come in bursts.
    Quiesce _resizeTimer{this, &GpuStageHost::onResizeCompleted, 10ms};
};

} // namespace mirel::gpurenderer
