/*
 * Runs the console's panel: it handles the keys of the input field, passes lines to Command and
 * lets the history fill the field. Closing by key goes through BacktickActivation, which then
 * calls `close`. The bar's height follows the number of lines, so `refreshBG` has to run after the
 * field's text changes.
 */
#include "engine/console/BacktickConsole.h"

#include "engine/Command.h"
#include "engine/console/BacktickActivation.h"
#include "engine/console/Diagnostics.h"
#include "engine/display/LayerManager.h"
#include "engine/input/UserInput.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

namespace mirel::engine {
namespace {

constexpr double Y_BEFORE_OPENING = -60;
// At scale 1 a one-line bar ends at 27 and the version at 44, so -50 lifts both out of view.
constexpr double Y_WHEN_CLOSED = -50;
constexpr Millis SLIDE_TIME = 230ms;
constexpr int BEFORE_ALL_OTHERS = 1000;
constexpr int LINE_FEED_KEY = 10;

std::string withoutEmptyLines(std::string_view text) {
    // Each "\r" becomes a line break of its own, and the empty lines this makes go next:
    // "a\r\n\r\nb" ends as "a\nb".
    Strings lines = split(replaceAll(text, "\r", "\n"), "\n");
    std::erase(lines, "");
    return join(lines, "\n");
}

} // namespace

void BacktickConsole::onCreated() {
    using display::KeyboardEvent;

    setName("console");
    addChild(_gfx);
    setPosition(BacktickConsoleGfx::MARGIN, Y_BEFORE_OPENING);
    slideTo(BacktickConsoleGfx::MARGIN);
    LayerManager::CONSOLE().addChild(*this);

    // The priority puts this listener ahead of the field's others, which
    // `stopImmediatePropagation` then keeps from seeing the key.
    input().addEventListener(KeyboardEvent::KEY_DOWN, this, &BacktickConsole::onKeyDown, BEFORE_ALL_OTHERS);
    input().addEventListener(KeyboardEvent::KEY_UP, this, [](Event& event) { event.stopPropagation(); });
    input().addEventListener(Event::CHANGE, this, &BacktickConsole::onTextChanged);
    Diagnostics::registerCommand("clearConsoleHistory", Diagnostics::Argument::Optional,
                                 {this, &BacktickConsole::clearConsoleHistory}, "Clears the console history");
    if (stage())
        stage()->setFocus(&input());
}

void BacktickConsole::slideTo(double y, Callback<> onEnd) {
    _slide.setup({this, &DisplayObject::y, &DisplayObject::setY}, Mutator::LINEAR, y, SLIDE_TIME, true,
                 std::move(onEnd));
}

void BacktickConsole::close() {
    // Under a one-line bar the answer starts at 49, so at -50 its box would still reach into view.
    showAnswer({});
    slideTo(Y_WHEN_CLOSED, {this, [this] {
                                removeFromParent();
                                UserInput::resetFocus();
                            }});
}

void BacktickConsole::onKeyDown(display::KeyboardEvent& event) {
    using display::Keyboard;

    event.stopImmediatePropagation();
    // With Shift the key is left to the field, unless it types a backtick.
    if (event.charCode == '`' || (event.keyCode == Keyboard::BACKQUOTE && !event.shiftKey))
        BacktickActivation::instance().toggleBacktick();
    else if (event.keyCode == Keyboard::ENTER || event.keyCode == LINE_FEED_KEY)
        runLine();
    else if (event.keyCode == Keyboard::UP)
        _history.upPreviousHistory();
    else if (event.keyCode == Keyboard::DOWN)
        _history.downNextHistory();
    else
        return;
    event.preventDefault();
    _gfx->refreshBG();
}

void BacktickConsole::onTextChanged() {
    if (const std::string cleaned = withoutEmptyLines(input().text()); cleaned != input().text())
        input().setText(cleaned);
    _history.resetHistoryViewingSettings();
    _gfx->refreshBG();
}

void BacktickConsole::runLine() {
    if (const std::string line = withoutEmptyLines(input().text()); !line.empty()) {
        // With `consoleEnabled` false, `!reset` is sent while `reset` only enters the history.
        // Sending comes first, since `clearConsoleHistory` sets the mark by which `addToHistory`
        // skips this very line.
        if (consoleEnabled || line.starts_with('!'))
            Command::instance().sendCommand(line);
        _history.addToHistory();
        _history.saveHistory();
    }
    input().setText({});
}

std::string BacktickConsole::clearConsoleHistory() {
    _history.deleteHistory();
    return "Console history has been cleared";
}

} // namespace mirel::engine
