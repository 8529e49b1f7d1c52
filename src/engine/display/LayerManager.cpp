/*
 * Builds the layer stack, switches groups of layers on and off, and keeps the world-space overlays
 * aligned with the renderer's world. onCreated makes the remaining layers, stacks them and starts
 * listening; from then on, world changes drive followWorld.
 */
#include "engine/display/LayerManager.h"

#include "engine/console/Diagnostics.h"
#include "engine/ui/ToolTip.h"
#include "engine/ui/UIElement.h"
#include "engine/utility/FPSCounter.h"
#include "gpurenderer/world/TouchableSprite.h"
#include "gpurenderer/world/World.h"
#include "legacy/CustomCursor.h"
#include "platform/display/DisplayEvents.h"

namespace mirel::engine {

using gpurenderer::World;

LayerManager::LayerManager() = default;
LayerManager::~LayerManager() = default;

void LayerManager::onCreated() {
    // These four have no initializer in the class, so they must exist before stackLayers and
    // registerConsoleCommands use them.
    _gpuLayer = create<gpurenderer::TouchableSprite>();
    _fps = create<FPSCounter>();
    _cursor = create<legacy::CustomCursor>();
    _modalWindowContentLayer = create<VisibilityStack>();

    for (auto* passive : std::initializer_list<Sprite*>{this, _ui.get(), _foreground.get()})
        passive->setMouseEnabled(false);
    stackLayers();
    showUI(false);
    _gpuLayer->addChild(World::instance().sprite());

    _world->addEventListener(display::MouseEvent::ROLL_OVER, this, [this] { isCursorOverWorld = true; });
    _world->addEventListener(display::MouseEvent::ROLL_OUT, this, [this] { isCursorOverWorld = false; });
    World::instance().events().addEventListener(Event::CHANGE, this, &LayerManager::followWorld);
    _fps->setActive(false);
    registerConsoleCommands();
}

void LayerManager::stackLayers() {
    // The order of the addChild calls is the drawing order, with later layers on top. The tooltip
    // comes last and so covers even the console and the cursor.
    for (const auto& layer :
         {_background, _world, _foreground, _isoOverlays, _ui, _volumeControl, _loading, _alert})
        addChild(layer);
    addChild(_fps);
    addChild(_console);
    addChild(_cursor->getSprite());
    addChild(DRAFT_UI_TOOLTIP());
}

void LayerManager::registerConsoleCommands() {
    // Bound to the counter rather than to this object, since the methods are the counter's own.
    Diagnostics::registerCommand("fps", Diagnostics::Argument::Optional, {_fps.get(), &FPSCounter::toggleFps},
                                 "Shows the frames per second and memory on the top left of the screen");
    Diagnostics::registerCommand(
        "framerate", Diagnostics::Argument::Required, {_fps.get(), &FPSCounter::throttleFps},
        "Changes the framerate of the application.  A numerical parameter is required.");
}

display::Sprite& LayerManager::DRAFT_UI_TOOLTIP() {
    return ToolTip::instance().sprite();
}

// Sets the visibility of UI, as showUI does, so the later call decides. ISO_OVERLAYS is left alone
// here and follows showUI only.
void LayerManager::showGameLayers(bool shown) {
    for (auto* layer : {&BACKGROUND(), &WORLD(), &FOREGROUND(), &UI(), &VOLUMECONTROL()})
        layer->setVisible(shown);
    CURSOR().setGameRunning(shown);
}

void LayerManager::setSize(double width, double height) {
    VOLUMECONTROL().setPosition(width, height);
}

void LayerManager::showUI(bool shown) {
    _ui->setVisible(shown);
    _isoOverlays->setVisible(shown);
}

// The sprite becomes a child of the world's sprite, so it moves and scales with the world and
// needs no followWorld.
void LayerManager::addOverWorld(std::shared_ptr<gpu::Sprite> sprite) {
    World::instance().sprite()->addChild(std::move(sprite));
}

// The overlays are not children of the world's sprite, so its position and scale are copied on
// each change. scaleX serves for both axes.
void LayerManager::followWorld() {
    const auto& world = *World::instance().sprite();
    _isoOverlays->setPosition(world.position());
    _isoOverlays->setScale(world.scaleX());
}

void LayerManager::destroy() {
    removeChildren();
    _fps->destroy();
    expire();
    // Kept last: it gives up the singleton's hold on this object, so the static accessors must not
    // be counted on to reach it afterwards.
    releaseAtFrameEnd(releaseInstance());
}

} // namespace mirel::engine
