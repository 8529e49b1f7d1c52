/*
 * Runs the phase in which a finished step waits for its yield to be taken. Entering it ends the
 * sequence, collects at once or shows an indicator with sparkles; a tap reaches the same
 * collect(), either directly or through the avatar's queue. collect() sends one command and
 * reports the achievements. The success reply then clears the waiting flag, takes the marker down,
 * advances the step and puts the machine into the wait state. The state object is shared by the
 * machines, so what belongs to one building is kept in its machine or in the buildable.
 */
#include "foundation/Log.h"
#include "game/module/avatar/AvatarManager.h"
#include "game/module/crafting/CraftingModule.h"
#include "iso/Tutorial.h"
#include "iso/buildableStates/BuildableStates.h"
#include "iso/world/BuildableCalls.h"
#include "iso/world/BuildableObject.h"
#include "iso/world/Constants.h"
#include "iso/world/TagGenerator.h"
#include "model/content/BuildSequence.h"

#include <fmt/format.h>

namespace mirel::iso {

using game::AvatarManager;
using game::CraftingModule;
using model::ConditionManager;

namespace {

constexpr const char* COLLECT_EFFECTS = "collect";

/// Empty for a step that has an effect of its own in this state.
std::string sparkleOf(const game::SequenceStep* step) {
    // A null step, an empty piece and the word "null" all count as having no effect of its own, so
    // the common sparkle is used: the configured constant, or "sparkles_p" without one.
    const auto& own = step ? pieceAt(step->particles, BuildableCollectState::STATE_VALUE) : std::string();
    return own.empty() || own == "null" ? constantOr("PARTICLE_COLLECT_STATE_UID", "sparkles_p") : "";
}

// The sparkle is worked out again from the current step instead of being remembered, so this has
// to run while the buildable is still on the step the sparkle was added for.
void removeSparkle(const BuildableObject& buildable) {
    if (const auto sparkle = sparkleOf(buildable.getMajorStep()); !sparkle.empty())
        TagGenerator::instance().removeEmitters(buildable.objectId(), sparkle, COLLECT_EFFECTS);
}

void showResult(BuildableObject& buildable) {
    buildable.addIndicator(BuildableObject::REWARDS_INDICATOR_CLASS);
    const auto sparkle = sparkleOf(buildable.getMajorStep());
    if (buildable.indicatorId == 0 || sparkle.empty())
        return;

    // The state is entered again after every move.
    removeSparkle(buildable);
    TagGenerator::instance().addEmitters(buildable.objectId(), sparkle, COLLECT_EFFECTS, true, false,
                                         TagGenerator::ON_TOP);
}

// Call it before the step is advanced, because removeSparkle reads the current step. The tap
// effect depends on indicatorId and therefore comes before the indicator is removed; a collection
// that never showed one, such as that of a brief step, ends without the effect.
void hideResult(BuildableObject& buildable) {
    if (!buildable.isRetired())
        removeSparkle(buildable);
    if (buildable.indicatorId != 0)
        TagGenerator::instance().addEmitters(buildable.objectId(),
                                             constantOr("PARTICLE_COLLECT_TAP_UID", "tap_reward_p"),
                                             COLLECT_EFFECTS, false, false, TagGenerator::ON_TOP);
    buildable.removeIndicator();
}

bool stopsHere(const BuildableObject& buildable) {
    const auto* sequence = buildable.getBuildableType().sequence;
    return sequence && sequence->completeAction == "STOP" && buildable.isMajorStepsCompleted();
}

/// Something that a collection brings about, and that quests may count.
struct Achievement {
    const char* progressType;
    std::string key;
    // Method that counts the achievement; collect() calls it with the key once the command is on
    // its way.
    void (ConditionManager::*report)(std::string_view);
};

// The caller must have checked that there is a major step, since its uid is read here untested.
// The list always starts with the end of use. For a buildable "bakery" with the recipe "bread" the
// craft entry has the key "bakery:bread"; without a recipe there is no such entry.
std::vector<Achievement> achievementsOf(const BuildableObject& buildable, const std::string& recipeUid) {
    const auto& uid = buildable.buildableUID();
    std::vector<Achievement> all{
        {ConditionManager::CONDITION_TYPE_USE_END, uid, &ConditionManager::userEndedUse}};
    if (buildable.isMinorStepCompleted())
        all.push_back({ConditionManager::CONDITION_TYPE_SEQ_END, buildable.getMajorStep()->uid,
                       &ConditionManager::userEndedSequence});
    if (buildable.isMajorStepsCompleted())
        all.push_back(
            {ConditionManager::CONDITION_TYPE_BUILDING, uid, &ConditionManager::userCompletedBuilding});
    if (!recipeUid.empty())
        all.push_back({ConditionManager::CONDITION_TYPE_CRAFT, uid + ":" + recipeUid,
                       &ConditionManager::userCraftedItem});
    return all;
}

Strings conditionsCounting(const std::vector<Achievement>& achievements) {
    Strings uids;
    for (const auto& [progressType, key, report] : achievements)
        std::ranges::move(questConditions().getConditionUIDsByProgressType(progressType, key),
                          std::back_inserter(uids));
    return uids;
}

} // namespace

void BuildableCollectState::doState(BuildableStateMachine& machine, StateParams params) {
    auto& buildable = machine.buildable();
    const auto* step = buildable.getMajorStep();
    // A step shorter than AUTO_COLLECT_TIME is collected without a tap. Active crafting rules that
    // out however short the step is, so its result waits for the player unless the step was
    // boosted.
    const bool isBrief = step && step->actionTimeMs < AUTO_COLLECT_TIME &&
                         !CraftingModule::instance().doesBuildableHaveCraftingActive(buildable);

    buildable.removeProgressBar();
    // Tested first, so that a completed "STOP" sequence ends here even when its last step is brief
    // or was boosted.
    if (stopsHere(buildable))
        machine.progressState(BuildableStateMachine::MINOR_STATE_DONE);
    else if (isBrief || params.boosted)
        collect(machine);
    else
        showResult(buildable);

    buildable.outputPropsToUser();
    if (auto* guide = tutorial())
        guide->userReadyToCollect(buildable.buildableUID());
    showStateParticles(buildable);
}

// A step with an action needs the user's avatar to exist even if it is not queueable; without one
// the tap does nothing. A queued collection runs collect() on arrival and skips the label text.
void BuildableCollectState::userClicked(BuildableStateMachine& machine) {
    if (const auto* step = machine.buildable().getMajorStep(); step && step->action) {
        auto* avatar = AvatarManager::instance().getUserAvatar();
        if (!avatar)
            return;
        if (isQueueable(step))
            return queueWork(machine, *avatar, {this, &BuildableCollectState::collect});
    }
    machine.buildable().spawnLabelFlytext();
    collect(machine);
}

void BuildableCollectState::collect(BuildableStateMachine& machine) {
    const auto& buildable = machine.buildable();
    const auto& uid = buildable.buildableUID();
    if (machine.waitingForResponse || !buildable.getMajorStep())
        return;
    // The reply is matched to its building by object id alone, so the id must still lead to this
    // very object; otherwise the yield would be credited to another one or to none.
    if (buildable.isRetired() || BuildableObject::find(buildable.objectId()) != &buildable)
        return Log::warn(
            fmt::format("BuildableCollectState:_handleClick:: tried to collect on a buildable in "
                        "the wrong location: {}:{}",
                        uid, buildable.objectId()));

    // Blocks a second collection until the reply: a further tap returns at the first check above.
    // onCollected and onCallFailed clear it.
    machine.waitingForResponse = true;
    const auto recipeUid = CraftingModule::instance().getCraftRecipe(buildable);
    const auto achievements = achievementsOf(buildable, recipeUid);

    const auto call =
        buildableCommand("player.place.buildable.collect", currentPlaceId(), buildable.objectId());
    addConditionCheck(*call, conditionsCounting(achievements));
    call->setObjectId(buildable.objectId())
        .setObjectPosition(buildable.x(), buildable.y())
        .onSuccess(this, &BuildableCollectState::onCollected)
        .onFailure(this, &BuildableState::onCallFailed)
        .call();

    // Counted as soon as the command is sent, without waiting for its success. The same list
    // supplied the condition check, so the command names the conditions for just what is counted
    // here.
    for (const auto& [progressType, key, report] : achievements)
        (questConditions().*report)(key);
    if (!recipeUid.empty())
        analytics().logGameAction("crafting_" + uid, recipeUid + "_crafting_complete");
}

// The avatar's queue moves on before the lookup, so the avatar is not left standing when the
// building has gone by the time the reply comes.
void BuildableCollectState::onCollected(shell::ICommandCall& call, const shell::Reply& reply) {
    finishWork(AvatarManager::instance().getUserAvatar(), call.objectId());
    auto* buildable = BuildableObject::find(call.objectId());
    if (!buildable)
        return;

    auto& machine = buildable->getBuildableStateMachine();
    if (!reply.result.isNull())
        buildable->setModuleParamsFromArray(reply.result["moduleParams"].toStrings());
    // Has to be cleared before progressState below, because a state entered from there may want to
    // send a command of its own and would be turned away.
    machine.waitingForResponse = false;
    hideResult(*buildable);

    // A successor must not be announced into a place that is being left.
    if (!buildable->isRetired())
        buildable->incrementMinorStep();
    buildable->endWaitStateTime = 0;
    // Looks at the step that incrementMinorStep has just made current, and must run before
    // progressState, since the ready state uses up the flag on entry.
    BuildableReadyState::keepStaffingIfNext(*buildable);
    progressState(machine);
}

void BuildableCollectState::progressState(BuildableStateMachine& machine) {
    machine.progressState(BuildableWaitState::STATE_VALUE);
}

} // namespace mirel::iso
