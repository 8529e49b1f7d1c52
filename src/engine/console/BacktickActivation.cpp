/*
 * Unlocks the console and switches its panel on and off. The developer setting, a stored memento
 * or a call over the local connection can unlock it, and each of these ends in `grantPermission`,
 * which adds the key macro. Of the three, only the call goes through `initialize`, which also
 * saves the state for `setState` to find in a later run.
 */
#include "engine/console/BacktickActivation.h"

#include "engine/GameTime.h"
#include "engine/console/BacktickConsole.h"
#include "engine/input/UserInput.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"

#include <fmt/format.h>

namespace mirel::engine {

void BacktickActivation::onCreated() {
    CareTaker::instance().addOriginator(*this);
    if (shell::Properties::instance().developer) {
        grantPermission();
        expose();
    }
}

void BacktickActivation::setState(const Value& memento) {
    if (memento["b"].text() != "true")
        return;
    Log::info("backtick console permission granted locally");
    grantPermission();
}

void BacktickActivation::expose() {
    constexpr unsigned MAX_RETRIES = 10;
    const auto onCall = [this](const std::string& method) {
        if (method == "activate")
            activate();
    };
    // Each try takes a new name: `_activation1`, `_activation2` and so on. After failure n the
    // next try waits n seconds, so ten failures wait 55 seconds in all, and the eleventh gives up.
    if (_connection.connect(fmt::format("_activation{}", ++_attempts), {this, onCall}))
        return Log::info("BacktickActivation exposed");
    if (_attempts > MAX_RETRIES)
        return Log::warn("BacktickActivation cannot expose connection");

    Log::warn(fmt::format(
        "multiple vindmere clients running, cannot allow backtick activation, retry in {} seconds",
        _attempts));
    GameTime::push({this, &BacktickActivation::expose}, _attempts * 1s);
}

void BacktickActivation::grantPermission() {
    // Several ways lead here, but the macro must be added once.
    if (std::exchange(_allowed, true))
        return;
    UserInput::addMacro({.method = {this, &BacktickActivation::toggleBacktick},
                         .key = display::Keyboard::BACKQUOTE,
                         .ctrl = MacroDefinition::UP,
                         .shift = MacroDefinition::UP,
                         .alt = MacroDefinition::UP,
                         .keyUpMethod = {}});
}

void BacktickActivation::activate() {
    Log::info("backtick console permission granted remotely");
    initialize();
}

void BacktickActivation::initialize() {
    grantPermission();
    CareTaker::instance().saveMemento(*this);
}

void BacktickActivation::toggleBacktick() {
    if (!_allowed)
        return;
    // Cleared before the panel has slid out, so a toggle during the slide opens a new one.
    if (BacktickConsole* open = std::exchange(_console, nullptr))
        open->close();
    else
        _console = create<BacktickConsole>();
}

void BacktickActivation::showAnswer(const std::string& answer) {
    Log::info(answer);
    if (_console)
        _console->showAnswer(answer);
}

} // namespace mirel::engine
