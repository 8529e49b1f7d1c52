#pragma once

#include "base/Events.h"
#include "base/Instances.h"

namespace mirel::ui {
class IWindowed;
}

namespace mirel::shell {

/// Commands that modules offer one another by name.
class CommandMediator : public Singleton<CommandMediator> {
public:
    /// Receives the arguments as a list.
    using Handler = Callback<void(const Value& arguments)>;

    /// The first registration of a name stays.
    void registerCommand(const std::string& name, Handler handler);
    /// What the command throws is logged and goes no further.
    void runCommand(const std::string& name, Value::List arguments = {});
    /// Whether a module offers the command: not every game sets up every module.
    bool hasCommand(std::string_view name) const { return _commands.contains(name); }

private:
    StringMap<Handler> _commands;
};

/// The module commands that have a signature of their own.
class CommandManager : public Singleton<CommandManager> {
public:
    static constexpr char PURCHASE[] = "purchase";

    void purchase(const std::string& uid);
    /// Whether `purchase` buys anything: it is the market's, and a game without a market has none.
    static bool canPurchase() { return CommandMediator::instance().hasCommand(PURCHASE); }
};

/// Modules that own a window, by its key. The HUD looks in `UIHooks`, not here.
class WindowMediator : public Singleton<WindowMediator> {
public:
    void registerWindowedModule(const std::string& key, ui::IWindowed& module);
    ui::IWindowed* getWindowedModule(std::string_view key) const;

private:
    StringMap<ui::IWindowed*> _modules;
};

/// Carries events between the game and the minigame that is running.
class MinigameMediator : public Singleton<MinigameMediator> {
public:
    /// The root of the minigame's movie.
    static EventDispatcher* currentMinigame() { return instance()._minigame; }
    static void setCurrentMinigame(EventDispatcher* minigame) { instance()._minigame = minigame; }

    static void registerForEvent(std::string_view type, Listener listener);
    static void unregisterForEvent(std::string_view type, const Listener& listener);
    static void sendEvent(Event&& event);

private:
    static EventDispatcher* requireMinigame();

    Weak<EventDispatcher> _minigame;
};

} // namespace mirel::shell
