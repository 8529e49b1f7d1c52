#pragma once

#include "base/Instances.h"
#include "iso/buildableStates/BuildableStateMachine.h"

#include <optional>
#include <string>

namespace mirel::game {
class AvatarObject;
class SequenceStep;
} // namespace mirel::game

namespace mirel::model {
class PlayerData;
}

namespace mirel::shell {
class ICommandCall;
struct Reply;
} // namespace mirel::shell

namespace mirel::iso {

/// One state of a step. All buildables share its object, so what belongs to one comes with the machine.
class IBuildableState {
public:
    virtual ~IBuildableState() = default;

    virtual void userClicked(BuildableStateMachine& machine) = 0;
    /// The tap's action without its extras.
    virtual void performStep(BuildableStateMachine& machine) = 0;
    /// Enters the state.
    virtual void doState(BuildableStateMachine& machine, StateParams params = {}) = 0;
    /// Leaves it for the next one.
    virtual void progressState(BuildableStateMachine& machine) = 0;
    virtual int stateValue() const = 0;
};

/// A state in which nothing happens, with what the real ones have in common.
class BuildableState : public Tracked, public IBuildableState {
public:
    void userClicked(BuildableStateMachine&) override {}
    void performStep(BuildableStateMachine&) override {}
    void doState(BuildableStateMachine&, StateParams = {}) override {}
    void progressState(BuildableStateMachine&) override {}
    int stateValue() const override { return -1; }

protected:
    using Arrival = Callback<void(BuildableStateMachine&, game::AvatarObject&)>;

    /// Starts the effect that the step names for this state.
    void showStateParticles(const BuildableObject& buildable) const;
    /// Answers whether the boost window opened.
    static bool offerBoost(const BuildableObject& buildable, double secondsLeft, int totalSeconds);

    /// Whether the player's avatar must walk up before the step's action can be done.
    static bool isQueueable(const game::SequenceStep* step);
    /// Queues the walk and the work animation. The walk stays at the head of the queue until `finishWork`.
    static void queueWork(BuildableStateMachine& machine, game::AvatarObject& avatar, Arrival onArrival);
    /// Lets the avatar go on, if it has come for this buildable.
    static void finishWork(game::AvatarObject* avatar, const std::string& objectId);
    /// For a call about the buildable that failed or never went: the buildable takes taps again and the
    /// avatar goes on. Claims nothing.
    static bool onCallFailed(shell::ICommandCall& call);
};

/// The step waits for its time: a crop grows, a building rests.
class BuildableWaitState final : public BuildableState, public Singleton<BuildableWaitState> {
public:
    static constexpr int STATE_VALUE = BuildableStateMachine::MINOR_STATE_WAIT;

    void userClicked(BuildableStateMachine& machine) override;
    void performStep(BuildableStateMachine& machine) override;
    void doState(BuildableStateMachine& machine, StateParams params = {}) override;
    void progressState(BuildableStateMachine& machine) override;
    int stateValue() const override { return STATE_VALUE; }
};

/// The step waits for the player to start its action.
class BuildableReadyState final : public BuildableState, public Singleton<BuildableReadyState> {
public:
    static constexpr int STATE_VALUE = BuildableStateMachine::MINOR_STATE_READY;

    void userClicked(BuildableStateMachine& machine) override;
    void performStep(BuildableStateMachine& machine) override;
    void doState(BuildableStateMachine& machine, StateParams params = {}) override;
    void progressState(BuildableStateMachine& machine) override;
    int stateValue() const override { return STATE_VALUE; }

    /// The marker of a ready step tagged "@INDICATOR": the bubble of what it yields over a step that collects,
    /// and "!" over one that the player can start now. Over a step whose tap would only say what is missing,
    /// none stands: it comes once the player holds what the step, or the order that it opens, asks for.
    void showMarker(BuildableObject& buildable);
    /// Whether the step's requirement names that helper. A step without a requirement takes either.
    static bool requiresAvatar(const game::SequenceStep& step);
    static bool requiresWorker(const game::SequenceStep& step);
    /// After the collect that the player's use led to: the staffing window opens as the building gets ready,
    /// when its next step needs staff and is ready at once.
    static void keepStaffingIfNext(BuildableObject& buildable);

private:
    /// The player's holdings changed: the markers of the ready steps follow.
    void refreshMarkers();

    /// An avatar that stands at a buildable until the window that it opened has closed.
    struct Release {
        Weak<game::AvatarObject> avatar;
        std::string objectId;
    };

    void startStep(BuildableStateMachine& machine, game::AvatarObject* avatar);
    void startStepLater(BuildableStateMachine& machine, game::AvatarObject* avatar);
    void sendUse(BuildableStateMachine& machine, const game::SequenceStep& step);
    void onUsed(const shell::Reply& reply);
    static void openStaffing(BuildableObject& buildable);
    bool onUseFailed(shell::ICommandCall& call);

    void runReadyAction(BuildableObject& buildable, const game::SequenceStep& step,
                        game::AvatarObject* avatar);
    void release(Release waiting);
    void onWindowClosed();

    std::optional<Release> _pendingRelease;
    /// The machine whose use is being paid for, until the reply has brought the player's new amounts.
    Weak<BuildableStateMachine> _payer;
    /// The player whose holdings the markers follow.
    const model::PlayerData* _holdingsFollowed = nullptr;
};

/// The step's action runs, under a progress dial.
class BuildableActionState final : public BuildableState, public Singleton<BuildableActionState> {
public:
    static constexpr int STATE_VALUE = BuildableStateMachine::MINOR_STATE_IN_ACTION;

    void userClicked(BuildableStateMachine& machine) override;
    void performStep(BuildableStateMachine& machine) override;
    void doState(BuildableStateMachine& machine, StateParams params = {}) override;
    void progressState(BuildableStateMachine& machine) override;
    int stateValue() const override { return STATE_VALUE; }
};

/// The result waits to be collected.
class BuildableCollectState final : public BuildableState, public Singleton<BuildableCollectState> {
public:
    static constexpr int STATE_VALUE = BuildableStateMachine::MINOR_STATE_COLLECT;
    /// An action of fewer seconds than this is collected without a tap.
    static constexpr int AUTO_COLLECT_TIME = 120;

    void userClicked(BuildableStateMachine& machine) override;
    void doState(BuildableStateMachine& machine, StateParams params = {}) override;
    void progressState(BuildableStateMachine& machine) override;
    int stateValue() const override { return STATE_VALUE; }

private:
    void collect(BuildableStateMachine& machine);
    void onCollected(shell::ICommandCall& call, const shell::Reply& reply);
};

} // namespace mirel::iso
