#pragma once

#include <memory>
#include <string>

namespace mirel::display {
class DisplayObject;
class Stage;
} // namespace mirel::display

namespace mirel::ui {

class IWindow;

/// A feature of the game that plugs itself in at start-up.
class IModule {
public:
    virtual ~IModule() = default;

    /// Runs once, before any content is read: the time to register tables, commands, windows and hooks.
    virtual void setup() = 0;
};

/// A module that owns a window which others open by name.
class IWindowed : public virtual IModule {
public:
    /// `gotoUid` names what the window shows first. May answer null.
    virtual std::shared_ptr<IWindow> createWindow(const std::string& gotoUid = {}) = 0;
};

/// A module that takes over a named child of any skin.
class ISkinnable : public virtual IModule {
public:
    virtual void setSkin(display::DisplayObject& skin) = 0;
};

class IStageAware {
public:
    virtual ~IStageAware() = default;
    virtual void setStage(display::Stage& stage) = 0;
};

/// Lays itself out for the usable size of the screen.
class IReposition {
public:
    virtual ~IReposition() = default;
    virtual void reposition(int width, int height) = 0;
};

} // namespace mirel::ui
