// The two states that end by themselves: the wait and the action.

#include "game/module/crafting/CraftingModule.h"
#include "iso/Tutorial.h"
#include "iso/buildableStates/BuildableStates.h"
#include "iso/world/BuildableCalls.h"
#include "iso/world/BuildableObject.h"
#include "model/content/ActionType.h"
#include "model/content/BuildSequence.h"

#include <cmath>

namespace mirel::iso {

namespace {

/// In seconds; none when nothing is being crafted.
std::optional<int> craftingTimeOf(const BuildableObject& buildable) {
    const auto& crafting = game::CraftingModule::instance();
    // The recipe is looked up only once crafting is known to run. None makes the callers fall back
    // to the step's own time.
    if (!crafting.doesBuildableHaveCraftingActive(buildable))
        return std::nullopt;
    return crafting.getCraftingTime(crafting.getCraftRecipe(buildable));
}

} // namespace

void BuildableWaitState::doState(BuildableStateMachine& machine, StateParams) {
    auto& buildable = machine.buildable();
    // Zero means that no end is set yet. An end already there is kept, so entering the state again
    // does not restart the wait. The step's time is added to seconds as it stands: entered at
    // 1000.4 with a time of 60, the wait ends at 1060.
    if (const auto* step = buildable.getMajorStep(); step && buildable.endWaitStateTime == 0)
        buildable.endWaitStateTime = roundHalfUp(modelSeconds()) + step->waitTimeMs;
    // The action state sets an end only where it finds zero, so one left from an earlier action
    // would be taken for the next.
    buildable.endActionStateTime = 0;

    machine.setUpWaitQuiesce();
    buildable.outputPropsToUser();
    showStateParticles(buildable);
}

void BuildableWaitState::userClicked(BuildableStateMachine& machine) {
    machine.buildable().spawnLabelFlytext();
    performStep(machine);
}

void BuildableWaitState::performStep(BuildableStateMachine& machine) {
    const auto& buildable = machine.buildable();
    // Without a step there is no total time to set against what is left, so no boost is offered.
    if (const auto* step = buildable.getMajorStep())
        offerBoost(buildable, roundHalfUp(buildable.endWaitStateTime - modelSeconds()), step->waitTimeMs);
}

void BuildableWaitState::progressState(BuildableStateMachine& machine) {
    machine.progressState(BuildableReadyState::STATE_VALUE);
}

void BuildableActionState::doState(BuildableStateMachine& machine, StateParams) {
    auto& buildable = machine.buildable();
    const auto* step = buildable.getMajorStep();
    // Rounded down here and in performStep, so both count whole seconds alike: an action of 30
    // entered at 1000.7 ends at 1030, and a tap at 1010.2 finds 20 left.
    const double now = std::floor(modelSeconds());
    if (step && buildable.endActionStateTime == 0)
        buildable.endActionStateTime = now + step->actionTimeMs;

    buildable.removeIndicator();
    // A decoration's step has no action, so nothing runs that a dial could count down.
    if (const auto craftingTime = craftingTimeOf(buildable))
        buildable.showProgressBar(*craftingTime);
    else if (step && step->action && now < buildable.endActionStateTime)
        buildable.showProgressBar();

    machine.setUpActionQuiesce();
    buildable.outputPropsToUser();
    showStateParticles(buildable);
    if (step && step->action && step->action->uid == "TRAVEL")
        model::Model::instance().placeModel().isTravelling = true;
}

void BuildableActionState::userClicked(BuildableStateMachine& machine) {
    // The tutorial can hold back a tap here, but not a direct call of performStep.
    if (auto* guide = tutorial(); guide && !guide->canPerformBuildableAction())
        return;
    machine.buildable().spawnLabelFlytext();
    performStep(machine);
}

void BuildableActionState::performStep(BuildableStateMachine& machine) {
    const auto& buildable = machine.buildable();
    const auto* step = buildable.getMajorStep();
    // While something is crafted, its crafting time is the total instead of the step's action
    // time. The log entry is written only if the window opened.
    if (step && offerBoost(buildable, buildable.endActionStateTime - std::floor(modelSeconds()),
                           craftingTimeOf(buildable).value_or(step->actionTimeMs)))
        analytics().logGameAction("bldg" + buildable.getBuildableType().biType, step->uid + "boostUi_open");
}

void BuildableActionState::progressState(BuildableStateMachine& machine) {
    // Cleared before the state changes, so that the next action works out an end of its own.
    machine.buildable().endActionStateTime = 0;
    machine.buildable().removeProgressBar();
    machine.progressState(BuildableCollectState::STATE_VALUE);
}

} // namespace mirel::iso
