/*
 * Lets modules reach one another by name or key, and passes events to the running minigame,
 * without either side holding the other directly. Commands and windowed modules live in maps where
 * the first entry for a name wins. A failed lookup or an absent minigame does not throw.
 */
#include "shell/CommandMediator.h"

#include "foundation/Log.h"

#include <fmt/format.h>

namespace mirel::shell {

void CommandMediator::registerCommand(const std::string& name, Handler handler) {
    // Refused here, so that `runCommand` can call whatever it finds without testing it.
    if (!handler)
        throw std::invalid_argument("function is null");
    // `emplace` leaves an existing entry alone, so a second handler for a name is dropped with a
    // warning.
    if (!_commands.emplace(name, std::move(handler)).second)
        Log::warn(fmt::format("FrontController::registerCommand - {} already registered", name));
}

void CommandMediator::runCommand(const std::string& name, Value::List arguments) {
    if (name.empty())
        return Log::error("FrontController::runCommand - missing commandName");
    const auto command = _commands.find(name);
    if (command == _commands.end())
        return Log::error(fmt::format("FrontController::runCommand - command not registered ::{}::", name));

    // Named outside the `try` because the `catch` below still prints the arguments after the
    // handler has failed.
    const Value list(std::move(arguments));
    try {
        command->second(list);
    } catch (const std::exception& error) {
        Log::error(fmt::format("{}({}) - {}", name, list.toText(), error.what()));
    }
}

void CommandManager::purchase(const std::string& uid) {
    CommandMediator::instance().runCommand(PURCHASE, {uid});
}

void WindowMediator::registerWindowedModule(const std::string& key, ui::IWindowed& module) {
    // Only the address is kept and nothing here removes it, so the module must outlive its use
    // through this map.
    if (!_modules.emplace(key, &module).second)
        Log::warn(fmt::format("FrontController::registerWindowedModule - {} already registered", key));
}

ui::IWindowed* WindowMediator::getWindowedModule(std::string_view key) const {
    const auto found = _modules.find(key);
    return found == _modules.end() ? nullptr : found->second;
}

// May return null after logging, so each caller tests the result.
EventDispatcher* MinigameMediator::requireMinigame() {
    if (!currentMinigame())
        Log::info("currentMinigame not set!");
    return currentMinigame();
}

// The listener goes onto the current minigame itself: without one it is dropped, not kept for the
// next.
void MinigameMediator::registerForEvent(std::string_view type, Listener listener) {
    if (auto* minigame = requireMinigame())
        minigame->addEventListener(type, std::move(listener));
}

void MinigameMediator::unregisterForEvent(std::string_view type, const Listener& listener) {
    if (auto* minigame = requireMinigame())
        minigame->removeEventListener(type, listener);
}

void MinigameMediator::sendEvent(Event&& event) {
    auto* minigame = requireMinigame();
    if (!minigame)
        return;
    if (minigame->hasEventListener(event.type()))
        minigame->dispatchEvent(event);
    else
        Log::info(fmt::format("The minigame does not listen for {}", event.type()));
}

} // namespace mirel::shell
