/*
 * Keeps the entered lines and lets the user browse through them in the input field. Browsing
 * starts with the first step up, which puts the unfinished text aside, and ends when a line is
 * added, the field is edited or the history is deleted. Changes reach the device only through
 * `saveHistory`.
 */
#include "engine/console/BacktickConsoleHistory.h"

#include "foundation/Log.h"
#include "platform/LocalStorage.h"
#include "platform/display/TextField.h"

namespace mirel::engine {
namespace {

constexpr std::string_view HISTORY_STORE = "BacktickConsole";

} // namespace

BacktickConsoleHistory::BacktickConsoleHistory(display::TextField& input)
    : _input(input),
      _lines(platform::LocalStorage::read(HISTORY_STORE).valueOr({})["storage"]["history"].toStrings()) {}

void BacktickConsoleHistory::addToHistory() {
    _browsing.reset();
    if (std::exchange(_skipNextAdd, false))
        return;
    // Reads the field itself, so the caller must not empty it before this.
    if (_lines.empty() || _lines.back() != _input.text())
        _lines.push_back(_input.text());
    // With 21 lines the oldest one goes.
    if (_lines.size() > MAXHIST)
        _lines.erase(_lines.begin(), _lines.end() - MAXHIST);
}

void BacktickConsoleHistory::upPreviousHistory() {
    if (_lines.empty())
        return;
    // With three lines the index starts at 3, so the first step up shows index 2, the newest line,
    // and going down to 3 shows the held text.
    if (!_browsing)
        _browsing = Browsing{_lines.size(), _input.text()};
    if (_browsing->index > 0)
        --_browsing->index;
    showLine(false);
}

void BacktickConsoleHistory::downNextHistory() {
    if (!_browsing)
        return;
    if (_browsing->index < _lines.size())
        ++_browsing->index;
    showLine(true);
}

void BacktickConsoleHistory::showLine(bool caretAtEnd) {
    _input.setText(_browsing->index < _lines.size() ? _lines[_browsing->index] : _browsing->heldLine);
    const int caret = caretAtEnd ? _input.length() : 0;
    _input.setSelection(caret, caret);
}

void BacktickConsoleHistory::deleteHistory() {
    _lines.clear();
    _browsing.reset();
    _skipNextAdd = true;
    saveHistory();
}

void BacktickConsoleHistory::saveHistory() const {
    const auto stored = Value::map({{"storage", Value::map({{"history", _lines}})}});
    if (const auto written = platform::LocalStorage::write(HISTORY_STORE, stored); !written)
        Log::warn("The console's history cannot be stored: " + written.error());
}

} // namespace mirel::engine
