/*
 * Brings up the GPU scene and the world in stages, driven by display events. The host waits for
 * the display stage, sizes the scene and adds a GpuMainContainer, which sets the world's map and
 * initialises the world when its sprite reaches the GPU stage. Once resizing settles, scene and
 * camera get the same size.
 */
#include "gpurenderer/world/GpuStageHost.h"

#include "foundation/Log.h"
#include "gpurenderer/map/Map.h"
#include "gpurenderer/world/World.h"
#include "platform/display/Stage.h"
#include "platform/gpu/Scene.h"

namespace mirel::gpurenderer {

namespace {

/// Where the camera looks until a place says otherwise.
constexpr Point FIRST_CAMERA_TILE{110, 110};

} // namespace

void GpuMainContainer::onCreated() {
    auto& world = World::instance();
    world.setMap(std::make_shared<Map>());
    // The listener comes first, because adding the layer can put the world's sprite on the stage.
    world.sprite()->once(ADDED_TO_STAGE, this, &GpuMainContainer::startWorld);
    addChild(_worldLayer);
}

void GpuMainContainer::startWorld() {
    auto& world = World::instance();
    world.init();
    world.camera().move(FIRST_CAMERA_TILE.x, FIRST_CAMERA_TILE.y);
}

void GpuStageHost::onCreated() {
    Sprite::onCreated();
    once(display::DisplayEvent::ADDED_TO_STAGE, this, &GpuStageHost::start);
}

gpu::Scene* GpuStageHost::scene() const {
    return _started ? &gpu::Scene::instance() : nullptr;
}

void GpuStageHost::start() {
    // This has to be set first: scene() answers null until then, and the lines below dereference
    // it.
    _started = true;
    auto& nativeStage = display::Stage::instance();
    scene()->setStageSize(nativeStage.stageWidth(), nativeStage.stageHeight());
    scene()->setSimulateMultitouch(true);
    scene()->stage().addChild(create<GpuMainContainer>(_worldLayer));
    nativeStage.addEventListener(display::DisplayEvent::RESIZE, this, &GpuStageHost::onResize);
}

void GpuStageHost::onResizeCompleted() {
    Log::debug("_onResizeCompleted");
    const Point layout = display::Stage::instance().layoutSize();
    scene()->setStageSize(toInt(layout.x), toInt(layout.y));
    World::instance().camera().setViewableAreaSize(toInt(layout.x), toInt(layout.y));
}

} // namespace mirel::gpurenderer
