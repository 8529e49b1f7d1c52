/*
 * Runs the game as a chain of states: a pickup or a clock tick takes the current state, makes the
 * next one with flags for what must happen, and updateUiFlags() carries the flags out on the view
 * and the timer. An empty _state means that no game is on, and the next pickup then starts one at
 * the first level. Running out of time reports the best level completed and empties the state
 * again.
 */
#include "game/module/shinyGrab/DooberGrabController.h"

#include "game/module/shinyGrab/DooberGrabModule.h"
#include "game/module/shinyGrab/DooberGrabView.h"
#include "model/content/ColumnTable.h"
#include "platform/Random.h"

namespace mirel::game {

const model::ColumnTable& DooberGrabLevel::columns() const {
    static const model::ColumnTable table{BaseItem::columns(),
                                          {
                                              {"titles", &DooberGrabLevel::titles},
                                              {"index", &DooberGrabLevel::index},
                                              {"allowed_time", &DooberGrabLevel::allowed_time},
                                              {"required_shinies", &DooberGrabLevel::required_shinies},
                                              {"reward", &DooberGrabLevel::reward},
                                          }};
    return table;
}

/// Titles leave from the end and return at the front, so the mark is last when a round is over.
std::string DooberGrabLevel::drawTitle() {
    if (!contains(titles, END_OF_TITLES))
        titles.push_back(END_OF_TITLES);
    if (titles.size() == 1)
        return {};
    // The mark at the end means that every title has been drawn, or that none has yet. With A and
    // B, {A, B, mark} may be shuffled to {mark, B, A}. The rotation then gives {A, mark, B} and
    // returns A, the next call gives {B, A, mark} and returns B, and the call after that shuffles
    // again.
    if (titles.back() == END_OF_TITLES) {
        Strings shuffled{END_OF_TITLES};
        for (titles.pop_back(); !titles.empty();) {
            const auto drawn = titles.begin() + platform::Random::below(std::ssize(titles));
            shuffled.push_back(*drawn);
            titles.erase(drawn);
        }
        titles = std::move(shuffled);
    }
    std::rotate(titles.begin(), titles.end() - 1, titles.end());
    return titles.front();
}

void DooberGrabController::attainDoober() {
    _state = updateUiFlags(incrementDoober(_state));
}

void DooberGrabController::clockCallback() {
    if (_state)
        _state = updateUiFlags(decrementTime(1, *_state));
}

// Reads _state before initializeGame() clears it. Just the highest completed level is sent: after
// levels 0 and 1, the uid of level 1 alone. A game with no completed level sends nothing.
void DooberGrabController::endGame() {
    _view.hideWindow();
    const int highest = _state ? _state->highestLevelIndexAchieved : -1;
    if (highest >= 0 && highest < std::ssize(levels))
        DooberGrabManager::sendWinToServer(levels[highest]->uid);
    initializeGame();
}

void DooberGrabController::initializeGame() {
    _tick.stop();
    _state.reset();
}

DooberGrabState DooberGrabController::incrementDoober(std::optional<State> previous) {
    State state = previous.value_or(State());
    // A completed level is left at the next pickup, not at once, so its award stays up until then.
    // That pickup already counts for the new level: with 3 required, the third completes the level
    // and the fourth makes it 1 of the next.
    if (!previous || state.collectedDoobers >= state.requiredDoobers) {
        state = setLevel(previous ? state.levelIndex + 1 : 0, state);
        state.uiFlags.showWindow = state.uiFlags.displayTime = true;
    }

    // Each pickup gives back the full time, however little was left.
    state.remainingTime = state.allowedTime;
    state.uiFlags.displayProgress = state.uiFlags.startClock = true;
    if (++state.collectedDoobers < state.requiredDoobers) {
        state.uiFlags.displayTime = true;
    } else {
        state.highestLevelIndexAchieved = std::max(state.highestLevelIndexAchieved, state.levelIndex);
        state.award = determineAward(state);
        state.uiFlags.displayAward = true;
    }
    return state;
}

DooberGrabState DooberGrabController::decrementTime(int seconds, State state) {
    state.remainingTime -= seconds;
    // Both flags are needed: stopClock ends the game, and hideWindow makes updateUiFlags() answer
    // none, so that the caller doesn't store the finished state again. With 3 seconds allowed, the
    // ticks leave 2, 1 and 0, and the third ends the game.
    if (state.remainingTime <= 0)
        state.uiFlags.stopClock = state.uiFlags.hideWindow = true;
    else
        state.uiFlags.startClock = state.uiFlags.displayTime = true;
    return state;
}

DooberGrabState DooberGrabController::setLevel(int position, State state) const {
    // With three levels, position 3 becomes 2, so the last level repeats. The list must not be
    // empty, or the upper bound would be -1, below the lower one.
    state.levelIndex = std::clamp(position, 0, static_cast<int>(levels.size()) - 1);
    const DooberGrabLevel& level = *levels[state.levelIndex];
    state.collectedDoobers = 0;
    // At least 1, because the view divides by this number.
    state.requiredDoobers = std::max(level.required_shinies, 1);
    state.remainingTime = state.allowedTime = level.allowed_time;
    return state;
}

std::string DooberGrabController::determineAward(const State& state) {
    return state.levelIndex < std::ssize(levels) ? levels[state.levelIndex]->drawTitle() : "";
}

std::optional<DooberGrabState> DooberGrabController::updateUiFlags(State state) {
    // The flags are taken out of the state, or the next step would carry them out again.
    const DooberGrabUiFlags flags = std::exchange(state.uiFlags, {});
    if (flags.showWindow)
        _view.showWindow();
    if (flags.displayProgress)
        _view.displayProgress(state.collectedDoobers, state.requiredDoobers);
    if (flags.displayTime)
        _view.displayTime(state.remainingTime, state.allowedTime);
    // Must follow displayProgress(), which may write to the same text field; the award has to be
    // what remains there.
    if (flags.displayAward)
        _view.displayAward(std::exchange(state.award, {}));
    if (flags.startClock)
        _tick.reset();
    if (flags.stopClock)
        endGame();
    if (!flags.hideWindow)
        return state;
    _view.hideWindow();
    return std::nullopt;
}

} // namespace mirel::game
