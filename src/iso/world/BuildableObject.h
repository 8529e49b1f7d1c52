#pragma once

#include "base/OrderedMap.h"
#include "engine/place/GameObject.h"
#include "foundation/Clock.h"

namespace mirel::game {
class Buildable;
class SequenceStep;
} // namespace mirel::game

namespace mirel::iso {

class BuildableStateMachine;

/// A building, crop or decoration that stands in the place. It mirrors the server's record of how far its
/// sequence has come, and shows that by its art, a progress dial and an indicator.
class BuildableObject : public engine::GameObject {
public:
    static constexpr std::string_view OBJ_TYPE = "BuildableObject";
    /// How the "O_NEWOBJ" tag names this class.
    static constexpr std::string_view CLASS_NAME = "com.jastrel.tessark.iso.world.BuildableObject";

    /// A reward bucket waits; a result waits; a step can be started.
    static constexpr std::string_view BUCKETS_INDICATOR_CLASS = "BucketsIndicator";
    static constexpr std::string_view REWARDS_INDICATOR_CLASS = "RewardsIndicator";
    static constexpr std::string_view BUILDABLE_INDICATOR_CLASS = "BuildableIndicator";

    /// The buildable of that id in the current place, or null.
    static BuildableObject* find(std::string_view objectId);

    explicit BuildableObject(Setup setup);
    ~BuildableObject() override;

    std::string_view objType() const override { return OBJ_TYPE; }
    std::string contentUid() const override { return _buildableUID; }
    bool clientEvent(std::string_view operation, const engine::TagFields& arguments) override;

    /// Takes the record's state: uid, major step, repeats, state, end of the wait, end of the action, time
    /// remaining, indicator id, dial id, visible, stored, module parameters.
    void init(const engine::TagFields& arguments);
    void dispose() override;

    /// Its row in the table "Buildable". The row is empty until `init`.
    const std::string& buildableUID() const { return _buildableUID; }
    game::Buildable& getBuildableType() const;
    BuildableStateMachine& getBuildableStateMachine() const { return *_stateMachine; }

    bool isStored() const { return _isStored; }
    /// Also hides or shows it.
    void setIsStored(bool stored);

    /// The server has let go of it, or of its place, and the engine is about to. From here on it takes no
    /// taps, sends no commands and writes no tags.
    void retire();
    bool isRetired() const { return _isRetired; }

    // Module parameters. One without a value counts as not set.

    /// Empty when it is not set.
    std::string moduleParam(std::string_view key) const;
    /// Both replace them all: from "KEY:value" entries, and from those as `engine::encodeList` packs them.
    void setModuleParamsFromArray(const Strings& entries);
    void setModuleParams(std::string_view encoded);

    // What the player does.

    /// A tap on it, or on a widget over it.
    void useBuildable();
    void spawnLabelFlytext() const;
    /// Ends the running wait or action, however many seconds it had left.
    void boost(int seconds);
    void finishStaffing();
    /// Collects the reward bucket, if its indicator shows.
    void rewardBuckets();

    // The sequence.

    /// Null when there is no such step.
    game::SequenceStep* getMajorStep() const;
    /// Whether this is the step's last repeat, and whether it is the last step.
    bool isMinorStepCompleted() const;
    bool isMajorStepsCompleted() const;
    /// After the last step comes the sequence's completion action.
    void incrementMinorStep();
    void incrementMajorStep();
    /// Counts from 0.
    void gotoMajorStep(int stepIndex);

    // What it shows.

    /// Chooses the art frame, and publishes the tooltip's data.
    void outputPropsToUser();
    void initObjectInPlace() { outputPropsToUser(); }
    /// Has the art frame chosen again after a tenth of the running phase.
    void handleProgressTime();
    /// In seconds; 0 means the step's action time.
    void showProgressBar(int totalTime = 0);
    void removeProgressBar();
    /// A bucket indicator hides the normal one until it is removed.
    void addIndicator(std::string_view indicatorClass);
    /// Whether a marker of that class stands over it now.
    bool showsIndicator(std::string_view indicatorClass) const {
        return indicatorId != 0 && normalIndicatorType == indicatorClass;
    }
    void removeIndicator(bool removeBucketIndicator = false);

    /// Counts from 1; 0 for none.
    int majorSeqStep = 0;
    /// The repeats of this step that have been collected.
    int minorRepeatCount = 0;
    /// One of `BuildableStateMachine::MINOR_STATE_`. Change it through the machine.
    int state = 0;
    /// Seconds since the epoch, in the model's time; 0 for none.
    double endActionStateTime = 0;
    double endWaitStateTime = 0;
    /// The milliseconds left of the phase, for the art alone; 0 for no countdown.
    int timeRemaining = 0;
    int progressBarId = 0;
    std::string staffString;
    /// Taps are ignored while a boost is on its way.
    bool preventInteraction = false;
    /// "CRAFTING", "CRAFT_COST", "MINI_MARKET", "ATTACH", "ATTACHED".
    OrderedMap<std::string> moduleParams;

private:
    void takeFootprint();
    void sendProperty(std::string_view name, const std::string& value) const;
    void completeSequence();
    void countDown();
    void onProgressTimer();
    Point indicatorOffset() const;

    std::string _buildableUID;
    mutable game::Buildable* _type = nullptr;
    std::unique_ptr<BuildableStateMachine> _stateMachine;
    bool _isStored = false;
    bool _isRetired = false;
    std::optional<double> _progressStamp;
    Clock::Id _progressTimer = 0;
};

} // namespace mirel::iso
