/*
 * Moves one buildable through its states. The state number is kept on the buildable, and the
 * shared state object that acts for it is looked up from that number. A tap first passes the
 * tutorial, the reward buckets and the build modes before it reaches the state. The timer and
 * handleActionComplete both end in endPhase, which asks the current state to progress;
 * progressState then stores the new number and enters the next state.
 */
#include "iso/buildableStates/BuildableStateMachine.h"

#include "game/module/contextMenu/ContextCommands.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "game/module/editMode/MobileBuildModeManager.h"
#include "iso/Tutorial.h"
#include "iso/buildableStates/BuildableStates.h"
#include "iso/world/BuildableCalls.h"
#include "iso/world/BuildableObject.h"

#include <cmath>

namespace mirel::iso {

namespace {

IBuildableState* stateObjectOf(int state) {
    switch (state) {
    case BuildableWaitState::STATE_VALUE:
        return &BuildableWaitState::instance();
    case BuildableReadyState::STATE_VALUE:
        return &BuildableReadyState::instance();
    case BuildableActionState::STATE_VALUE:
        return &BuildableActionState::instance();
    case BuildableCollectState::STATE_VALUE:
        return &BuildableCollectState::instance();
    // A number without a state object yields null, on which the machine's methods do nothing, so
    // such a building simply rests.
    default:
        return nullptr;
    }
}

void pickUpThroughMenu(BuildableObject& buildable) {
    const auto* menuSet = buildable.getBuildableType().menu;
    if (!menuSet)
        return;
    auto& menu = game::ContextMenuModule::instance();
    // The move command takes no arguments, so the selection and the menu set have to be in place
    // before it is handled.
    menu.setSelectedBuildable(&buildable);
    menu.changeMenuSet(*menuSet);
    game::ContextCommand_Move::instance().handleCommand();
}

} // namespace

void BuildableStateMachine::setBuildable(BuildableObject& buildable) {
    _buildable = &buildable;
    _currentState = stateObjectOf(buildable.state);
}

void BuildableStateMachine::doState() {
    _currentState = stateObjectOf(_buildable->state);
    if (_currentState)
        _currentState->doState(*this);
}

void BuildableStateMachine::progressState(int state, StateParams params) {
    // Asking for the state that is already current does nothing; doState() is the way to enter it
    // again.
    if (_currentState && _currentState->stateValue() == state)
        return;

    // Number and object are both set before the state is entered, because a state may progress
    // further from inside its doState, as the collect state does for a finished "STOP" sequence.
    _buildable->state = state;
    _currentState = stateObjectOf(state);
    if (!_currentState)
        return;
    _currentState->doState(*this, params);
    // The buildable may by now be in a later state than the one passed in, if doState has moved it
    // on.
    if (auto* guide = tutorial())
        guide->buildableStateChanged(*_buildable);
}

void BuildableStateMachine::userClickedBuildable() {
    if (routeTapElsewhere())
        return;
    _currentState = stateObjectOf(_buildable->state);
    if (_currentState)
        _currentState->userClicked(*this);
}

bool BuildableStateMachine::routeTapElsewhere() {
    auto& modes = game::MobileBuildModeManager::instance();
    // The order decides who gets the tap: the tutorial can refuse it before anything else, and
    // waiting buckets come before the build and edit modes. True means that the tap is used up.
    if (auto* guide = tutorial(); guide && !guide->userClickedObject(*_buildable))
        refuseTap(*guide);
    else if (_buildable->bucketIndicatorId > 0)
        _buildable->rewardBuckets();
    else if (modes.isBuildActive())
        modes.userClickedBuildable(*_buildable);
    else if (modes.isEditActive())
        pickUpThroughMenu(*_buildable);
    else
        return false;
    return true;
}

void BuildableStateMachine::refuseTap(guided::GuidedExperienceManager& guide) {
    // A step of the tutorial that shows its arrow says to tap there. Outside one, and while a step waits with
    // nothing to point at, as the curio guide does for its map in the village, the building only names itself.
    if (guide.isActive() && guide.showsPointer())
        guide.handleBadClick();
    else
        _buildable->spawnLabelFlytext();
}

void BuildableStateMachine::performStep() {
    if (_currentState)
        _currentState->performStep(*this);
}

void BuildableStateMachine::setUpWaitQuiesce() {
    startTimer(MINOR_STATE_WAIT, timeLeft());
}

void BuildableStateMachine::setUpActionQuiesce() {
    startTimer(MINOR_STATE_IN_ACTION, timeLeft());
}

void BuildableStateMachine::setUpReadyQuiesce(Millis timeOut) {
    startTimer(MINOR_STATE_READY, timeOut);
}

void BuildableStateMachine::startTimer(int state, Millis delay) {
    // A request for a phase the building is not in is ignored, so no timer runs for a state that
    // has already been left.
    if (_buildable->state != state || _buildable->isRetired())
        return;
    _timedState = state;
    _timer.resetWithTime(delay);
}

/// Of the running wait or action; 0 in any other state.
Millis BuildableStateMachine::timeLeft() const {
    const double end = _buildable->state == MINOR_STATE_WAIT        ? _buildable->endWaitStateTime
                       : _buildable->state == MINOR_STATE_IN_ACTION ? _buildable->endActionStateTime
                                                                    : 0;
    // The end is in seconds, the model's time in milliseconds. An end of 100 at time 97500.2 gives
    // 100000 - 97501 = 2499 ms. A past or unset end gives 0, never a negative delay.
    return Millis(std::max(0.0, end * 1000 - std::ceil(model::Model::instance().time())));
}

// For the ready state timeLeft() is 0, so its timer ends the phase the first time it fires.
void BuildableStateMachine::onTimer() {
    // The model's time may have been set back meanwhile, and the rules refuse what comes early.
    if (const Millis left = timeLeft(); left > 0ms)
        startTimer(_timedState, left);
    else
        endPhase(_timedState);
}

void BuildableStateMachine::handleActionComplete() {
    endPhase(MINOR_STATE_IN_ACTION);
}

void BuildableStateMachine::endPhase(int state) {
    // An action can be ended by its timer and by handleActionComplete. Whichever comes first
    // changes the state, and the other then stops here instead of progressing twice.
    if (_buildable->state != state || !_currentState)
        return;
    // Cleared before progressing, because the next state may start a timer of its own that must
    // not be cleared.
    clearQuiesce();
    _currentState->progressState(*this);
}

} // namespace mirel::iso
