#pragma once

#include "base/Events.h"
#include "system/ui/IModule.h"

namespace mirel::display {
class DisplayObjectContainer;
}

namespace mirel::ui {

/// Lets a module claim a named child of any skin, own a named window, or wait for the stage. Modules live as
/// long as the program, so they are never unregistered.
class UIHooks {
public:
    /// A later registration of a name replaces the earlier.
    void registerSkin(std::string_view childName, IModule& module);
    /// Hands each registered child, at any depth, to its module. A claimed child is not searched further.
    void setSkin(display::DisplayObjectContainer* container);

    /// The first registration of a name stays.
    void registerWindowed(std::string_view windowName, IWindowed& module);
    IWindowed* getWindowed(std::string_view windowName) const;
    Strings windowNames() const;
    /// Null when no module has the name.
    std::shared_ptr<IWindow> createWindow(std::string_view windowName, const std::string& gotoUid = {}) const;

    void setStage(display::Stage& stage);
    void registerForStage(IStageAware& module);

private:
    StringMap<IModule*> _skinnables;
    StringMap<IWindowed*> _windowed;
    std::vector<IStageAware*> _stageWaiters;
    display::Stage* _stage = nullptr;
};

/// Tells every registered item the usable size of the screen whenever the stage is resized.
class UIRepositionNotifier : public Tracked {
public:
    /// A null argument leaves the earlier one in force.
    void setup(display::Stage* stage, display::DisplayObject* hud);

    /// The item must be `Tracked`. It is forgotten when it dies.
    void registerUI(IReposition* item);
    void unregisterUI(const IReposition* item);

    void reposition();

private:
    Weak<display::Stage> _stage;
    Weak<display::DisplayObject> _hud;
    std::vector<Weak<IReposition>> _items;
};

} // namespace mirel::ui
