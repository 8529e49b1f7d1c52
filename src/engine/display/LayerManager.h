#pragma once

#include "base/Instances.h"
#include "platform/display/Sprite.h"

namespace mirel::gpu {
class Sprite;
}

namespace mirel::gpurenderer {
class TouchableSprite;
}

namespace mirel::legacy {
class CustomCursor;
}

namespace mirel::engine {

class FPSCounter;
class UIElement;
class VisibilityStack;

/// The fixed stack of layers in which everything that the engine shows lives. They are listed from the bottom
/// up; `GPU_LAYER` is drawn behind them all.
class LayerManager : public display::Sprite, public Singleton<LayerManager> {
public:
    ~LayerManager() override;

    /// Holds the renderer's world, and takes the touches that the layers above leave.
    static gpurenderer::TouchableSprite& GPU_LAYER() { return *instance()._gpuLayer; }
    static std::shared_ptr<gpurenderer::TouchableSprite> sharedGpuLayer() { return instance()._gpuLayer; }

    static Sprite& BACKGROUND() { return *instance()._background; }
    /// Its pointer position is the one that the world goes by.
    static Sprite& WORLD() { return *instance()._world; }
    static Sprite& FOREGROUND() { return *instance()._foreground; }
    /// World-space UI. It pans and zooms with the world.
    static Sprite& ISO_OVERLAYS() { return *instance()._isoOverlays; }
    static Sprite& UI() { return *instance()._ui; }
    static Sprite& VOLUMECONTROL() { return *instance()._volumeControl; }
    /// While it holds anything, no touch reaches the world.
    static Sprite& LOADING() { return *instance()._loading; }
    static Sprite& ALERT() { return *instance()._alert; }
    static FPSCounter& FPS() { return *instance()._fps; }
    static Sprite& CONSOLE() { return *instance()._console; }
    static legacy::CustomCursor& CURSOR() { return *instance()._cursor; }
    static Sprite& DRAFT_UI_TOOLTIP();

    /// Not part of the stack.
    static VisibilityStack& ModalWindowContentLayer() { return *instance()._modalWindowContentLayer; }

    /// Everything that the loading screen replaces.
    static void showGameLayers(bool shown);
    static void setSize(double width, double height);

    /// `UI` and `ISO_OVERLAYS`, which are hidden until the first map is in.
    void showUI(bool shown);
    void showLoadingLayer(bool shown) { _loading->setVisible(shown); }

    /// Each puts its sprite over all that the world holds so far.
    void setFOWLayer(std::shared_ptr<gpu::Sprite> sprite) { addOverWorld(std::move(sprite)); }
    void setEditLayer(std::shared_ptr<gpu::Sprite> sprite) { addOverWorld(std::move(sprite)); }
    void setDebugLayer(std::shared_ptr<gpu::Sprite> sprite) { addOverWorld(std::move(sprite)); }

    void destroy();

    Weak<UIElement> modalWindowReference;
    bool isCursorOverWorld = true;

private:
    friend class mirel::Factory;
    LayerManager();
    void onCreated() override;

    void stackLayers();
    void followWorld();
    void registerConsoleCommands();
    void addOverWorld(std::shared_ptr<gpu::Sprite> sprite);

    std::shared_ptr<gpurenderer::TouchableSprite> _gpuLayer;
    std::shared_ptr<Sprite> _background = create<Sprite>();
    std::shared_ptr<Sprite> _world = create<Sprite>();
    std::shared_ptr<Sprite> _foreground = create<Sprite>();
    std::shared_ptr<Sprite> _isoOverlays = create<Sprite>();
    std::shared_ptr<Sprite> _ui = create<Sprite>();
    std::shared_ptr<Sprite> _volumeControl = create<Sprite>();
    std::shared_ptr<Sprite> _loading = create<Sprite>();
    std::shared_ptr<Sprite> _alert = create<Sprite>();
    std::shared_ptr<Sprite> _console = create<Sprite>();
    std::shared_ptr<FPSCounter> _fps;
    std::shared_ptr<legacy::CustomCursor> _cursor;
    std::shared_ptr<VisibilityStack> _modalWindowContentLayer;
};

} // namespace mirel::engine
