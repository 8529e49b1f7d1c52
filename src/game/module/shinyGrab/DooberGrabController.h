#pragma once

#include "foundation/Quiesce.h"
#include "model/content/Codec.h"

#include <optional>

namespace mirel::game {

class DooberGrabView;

/// A row of the table "SHINY_GRAB": one level of the game.
class DooberGrabLevel : public model::BaseItem {
public:
    static constexpr const char* END_OF_TITLES = "EndOfTitle";

    const model::ColumnTable& columns() const override;

    /// Every title comes up once a round, in a fresh order each round. Empty for a level without titles.
    std::string drawTitle();

    /// The awards. Drawing reorders them, and marks the end of the round among them.
    Strings titles;
    /// Its place in the order of play, from 0.
    int index = 0;
    /// The seconds from one pickup to the end of the game.
    int allowed_time = 0;
    int required_shinies = 0;
    Strings reward;
};

/// The table "SHINY_GRAB".
class ShinyGrabCodec : public model::Codec<DooberGrabLevel> {
public:
    DooberGrabLevel& getShinyGrabLevel(std::string_view uid) { return getItem(uid); }
};

/// What a step of the game asks of the bar and the clock.
struct DooberGrabUiFlags {
    bool displayTime = false;
    bool displayProgress = false;
    bool displayAward = false;
    bool hideWindow = false;
    bool showWindow = false;
    bool startClock = false;
    bool stopClock = false;
};

struct DooberGrabState {
    int collectedDoobers = 0;
    int requiredDoobers = 0;
    int levelIndex = 0;
    // In seconds.
    int allowedTime = 0;
    int remainingTime = 0;
    std::string award;
    int highestLevelIndexAchieved = -1;
    DooberGrabUiFlags uiFlags;
};

/// The rules of the shiny grab. A pickup or a tick makes the next state, whose flags are then carried out.
class DooberGrabController : public Tracked {
public:
    using State = DooberGrabState;

    explicit DooberGrabController(DooberGrabView& view) : _view(view) {}

    void attainDoober();
    void clockCallback();
    /// Reports the highest level that was completed, if any.
    void endGame();
    void initializeGame();

    State incrementDoober(std::optional<State> state);
    static State decrementTime(int seconds, State state);
    /// Past the last level comes the last one again.
    State setLevel(int position, State state) const;
    std::string determineAward(const State& state);
    /// Answers none when the game is over.
    std::optional<State> updateUiFlags(State state);

    /// In the order of play; at least one before the first pickup.
    std::vector<DooberGrabLevel*> levels;

private:
    DooberGrabView& _view;
    std::optional<State> _state;
    Quiesce _tick{this, &DooberGrabController::clockCallback, 1s};
};

} // namespace mirel::game
