#pragma once

#include "foundation/Quiesce.h"

namespace mirel::guided {
class GuidedExperienceManager;
}

namespace mirel::iso {

class BuildableObject;
class IBuildableState;

/// What a change of state may tell the new state.
struct StateParams {
    bool boosted = false;
};

/// Takes one buildable round the states of a step: waiting, ready, in action, to be collected. It routes the
/// buildable's taps, and runs the timer that ends a wait or an action.
class BuildableStateMachine : public Tracked {
public:
    static constexpr int MINOR_STATE_WAIT = 0;
    static constexpr int MINOR_STATE_READY = 1;
    static constexpr int MINOR_STATE_IN_ACTION = 2;
    static constexpr int MINOR_STATE_COLLECT = 3;
    static constexpr int MINOR_STATE_DONE = 5;

    explicit BuildableStateMachine(BuildableObject& buildable) : _buildable(&buildable) {}

    /// Takes the state that the buildable is in, without entering it.
    void setBuildable(BuildableObject& buildable);
    BuildableObject& buildable() const { return *_buildable; }
    /// Null in a state where nothing happens.
    IBuildableState* currentState() const { return _currentState; }

    /// Enters the buildable's state again, which brings back its indicator, dial and timer.
    void doState();
    /// Does nothing when it is in that state already.
    void progressState(int state, StateParams params = {});

    /// A tap, which the tutorial, a reward bucket and the editing modes may take before the state does.
    void userClickedBuildable();
    /// What a tap does in the current state, without its fly text and its checks.
    void performStep();

    // One timer at a time, and only for the state that the buildable is in.
    void setUpWaitQuiesce();
    void setUpActionQuiesce();
    /// Starts the action after that long, without asking the server.
    void setUpReadyQuiesce(Millis timeOut);
    void handleActionComplete();
    void clearQuiesce() { _timer.stop(); }

    /// A use or a collection has been sent and not yet answered. Taps are ignored meanwhile.
    bool waitingForResponse = false;
    /// The player's use of the step is under way: should it end on a step that needs staff, the staffing
    /// window opens at once.
    bool staffAfterUse = false;

private:
    bool routeTapElsewhere();
    void refuseTap(guided::GuidedExperienceManager& guide);
    void startTimer(int state, Millis delay);
    Millis timeLeft() const;
    void onTimer();
    void endPhase(int state);

    BuildableObject* _buildable;
    IBuildableState* _currentState = nullptr;
    int _timedState = MINOR_STATE_DONE;
    Quiesce _timer{this, &BuildableStateMachine::onTimer, 0ms};
};

} // namespace mirel::iso
