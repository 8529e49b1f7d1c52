/*
 * Gives the buildable states their common parts: a phase's particles, the boost offer, the
 * avatar's work queue and the handling of failed calls. queueWork adds two actions for a building,
 * the work and then an animation. An action stays at the front of the queue until finishWork or
 * the end of the animation removes it, which starts the next action or sets the avatar free.
 */
#include "foundation/ICommandCall.h"
#include "game/module/avatar/AvatarManager.h"
#include "game/module/avatar/AvatarObject.h"
#include "game/module/avatar/Queue.h"
#include "hud/HUD.h"
#include "iso/buildableStates/BuildableStates.h"
#include "iso/world/BuildableObject.h"
#include "iso/world/TagGenerator.h"
#include "model/Model.h"
#include "model/content/ActionType.h"
#include "model/content/BuildSequence.h"

namespace mirel::iso {

using game::AvatarManager;
using game::AvatarObject;

namespace {

void startNextAction(AvatarObject& avatar) {
    auto& avatars = AvatarManager::instance();
    avatars.removeQueueAction(avatar);
    if (avatars.getQueueLength(avatar) > 0)
        avatars.handleQueueAction(avatar);
    else
        avatar.setAvatarState(AvatarObject::STATE_FREE);
}

} // namespace

void BuildableState::showStateParticles(const BuildableObject& buildable) const {
    constexpr const char* GROUP = "bsm";
    const auto* step = buildable.getMajorStep();
    // The particle list is indexed by state value, so a list of 2 entries has nothing for state
    // value 2, and the size test keeps the access below in range.
    if (!step || std::ssize(step->particles) <= stateValue() || buildable.isRetired())
        return;

    const auto& particles = step->particles[stateValue()];
    // Removed before being added, so that entering the same state twice does not double the
    // effect.
    TagGenerator::instance().removeEmitters(buildable.objectId(), particles, GROUP);
    if (particles != "null")
        TagGenerator::instance().addEmitters(buildable.objectId(), particles, GROUP);
}

bool BuildableState::offerBoost(const BuildableObject& buildable, double secondsLeft, int totalSeconds) {
    const bool offers =
        model::player().getScalar("CAN_SPEEDUP_ps") >= 0 && totalSeconds > 0 && secondsLeft > 1;
    if (offers)
        hud::HUD::instance().showBoostWindow(buildable.objectId(), buildable.buildableUID(),
                                             buildable.majorSeqStep, toInt(secondsLeft), totalSeconds);
    return offers;
}

bool BuildableState::isQueueable(const game::SequenceStep* step) {
    return step && step->action && step->action->hasTag("@QUEUEABLE");
}

void BuildableState::queueWork(BuildableStateMachine& machine, AvatarObject& avatar, Arrival onArrival) {
    auto& avatars = AvatarManager::instance();
    auto& buildable = machine.buildable();
    // A building is queued once at a time: a second tap on it, or a tap while the queue is full,
    // is dropped silently.
    if (avatars.getIsQueueMaxUniqueItems(avatar) || avatars.isInQueue(avatar, buildable.objectId()))
        return;

    // The avatar's queue owns both actions, so neither outlives it.
    const auto arrive = [&machine, &avatar, onArrival, state = buildable.state] {
        // Time passes between tap and arrival. If the building has changed state, been retired or
        // been stored since, the work is skipped and finishWork lets the queue go on.
        const auto& reached = machine.buildable();
        if (reached.state == state && !reached.isRetired() && !reached.isStored())
            onArrival(machine, avatar);
        else
            finishWork(&avatar, reached.objectId());
    };
    using Done = game::IQueueAction::Done;
    avatars.queueNewAction(avatar, create<game::QueueAction_Work>(avatar, buildable, Done(&machine, arrive)),
                           buildable.objectId());
    // Reads the step and its action untested, so callers must have checked isQueueable first.
    avatars.queueNewAction(
        avatar, create<game::QueueAction_PlayAnim>(avatar, buildable.getMajorStep()->action->animation,
                                                   Done(&avatar, [&avatar] { startNextAction(avatar); })));
    // Only an idle avatar needs a start; a busy one gets here through startNextAction.
    if (avatars.isAvatarFree(avatar))
        avatars.handleQueueAction(avatar);
}

void BuildableState::finishWork(AvatarObject* avatar, const std::string& objectId) {
    const auto* front = avatar && avatar->actionQueue() ? avatar->actionQueue()->peek() : nullptr;
    // Work for another building at the front is left alone, so a late reply cannot cut it short.
    if (front && front->uniqueID == objectId)
        startNextAction(*avatar);
}

// Leaves the building in its state with the waiting flag cleared, so the player can tap again.
bool BuildableState::onCallFailed(shell::ICommandCall& call) {
    finishWork(AvatarManager::instance().getUserAvatar(), call.objectId());
    if (auto* buildable = BuildableObject::find(call.objectId()))
        buildable->getBuildableStateMachine().waitingForResponse = false;
    return false;
}

} // namespace mirel::iso
