#pragma once

#include <functional>

#include "model/condition/ConditionHandler.h"
#include "model/condition/IConditionContainer.h"

#include <unordered_map>

namespace mirel::model {

/// Counts the conditions of running quests on the client, and tells the server when one is met.
///
/// Whoever sends a command that a condition may count first asks getConditionUIDsByProgressType, adds the
/// answer to the command as "conditionCheck" (joined by ",", when there is any), and reports the event here
/// after sending.
class ConditionManager {
public:
    static constexpr const char* CONDITION_TYPE_BUILDING_PLACE = "BUILDING_PLACE";
    static constexpr const char* CONDITION_TYPE_BUILDING_BOOST = "BUILDING_BOOST";
    static constexpr const char* CONDITION_TYPE_ITEM = "ITEM";
    static constexpr const char* CONDITION_TYPE_ADD_MORE = "ADD_MORE";
    static constexpr const char* CONDITION_TYPE_BUILDING = "BUILDING";
    static constexpr const char* CONDITION_TYPE_SEQ_END = "SEQ_END";
    static constexpr const char* CONDITION_TYPE_USE_END = "USE_END";
    static constexpr const char* CONDITION_TYPE_CRAFT = "CRAFT";
    static constexpr const char* CONDITION_TYPE_USE = "USE";
    static constexpr const char* CONDITION_TYPE_REQUIREMENT = "REQUIREMENT";
    static constexpr const char* CONDITION_TYPE_HOG_END = "HOG_END";
    /// The hidden quest whose steps are the "@GATE" conditions and the start conditions of other quests.
    static constexpr const char* GATED_MASTER = "gatedMaster";

    void userGotItem(std::string_view scalar) { report(CONDITION_TYPE_ITEM, scalar); }
    /// The game server has set the count of a condition that it completes by itself (a scene's "HOG_END"): the
    /// condition is done once its count is reached. A guided quest's waits for the tutorial's last word.
    void serverCounted(std::string_view conditionUid);
    /// The tutorial has had its last word on a guided scene: its "HOG_END" conditions that the server has counted
    /// are done.
    void guidedSceneEnded(std::string_view sceneUid);
    void userPlacedBuilding(std::string_view buildable) { report(CONDITION_TYPE_BUILDING_PLACE, buildable); }
    void userBoostedBuilding(std::string_view buildable) { report(CONDITION_TYPE_BUILDING_BOOST, buildable); }
    void userUsed(std::string_view buildable) { report(CONDITION_TYPE_USE, buildable); }
    void userEndedUse(std::string_view buildable) { report(CONDITION_TYPE_USE_END, buildable); }
    void userEndedSequence(std::string_view sequenceStep) { report(CONDITION_TYPE_SEQ_END, sequenceStep); }
    void userCompletedBuilding(std::string_view buildable) { report(CONDITION_TYPE_BUILDING, buildable); }
    /// `key` is the station's buildable uid, ":" and the recipe's uid.
    void userCraftedItem(std::string_view key) { report(CONDITION_TYPE_CRAFT, key); }

    /// The open conditions that such an event would advance in the current place.
    Strings getConditionUIDsByProgressType(std::string_view progressType, std::string_view key) const;

    /// Null when the container is tracked already, or when none of its conditions counts in this place.
    std::shared_ptr<ActiveConditionBatch> addBatch(const IConditionContainer& container);
    /// Stops tracking, without telling the quest book.
    void removeBatch(const IConditionContainer& container);
    bool isApplicable(const IConditionContainer& container) const;
    /// Completes a condition that the server has already been paid to skip.
    void skipStep(std::string_view conditionUid);

    void reset();
    /// Builds the tracking from the scalars of a player who has just been loaded.
    void setupQuests();
    /// True until the first setupQuests has finished.
    bool isInitializing() const { return _init; }

private:
    /// Shares ownership of the step's batch: counting re-enters the tracker, which may drop that batch.
    using StepPtr = std::shared_ptr<ActiveConditionBatchStep>;
    /// Only an event raises the count of a step that counts events.
    enum class Occasion { REVIEW, EVENT };
    enum class ServerReport { ON, OFF };

    void setupGatedMaster();
    /// Completes, without telling the server, each "HOG_END" step that the test picks and whose count is reached.
    void completeCounted(const std::function<bool(const ActiveConditionBatchStep&)>& picked);
    void report(std::string_view progressType, std::string_view key);
    std::vector<StepPtr> findSteps(std::string_view progressType, std::string_view key) const;
    void watch(const StepPtr& step);
    void unwatch(const ActiveConditionBatchStep& step);
    bool isWatched(const ActiveConditionBatchStep& step) const { return _lookupKeys.contains(&step); }
    void countStep(ActiveConditionBatchStep& step, Occasion occasion);
    void setCount(ActiveConditionBatchStep& step, std::int32_t count, ServerReport serverReport);
    void completeStep(ActiveConditionBatchStep& step, ServerReport serverReport);

    bool _init = true;
    ConditionHandler _conditionHandler;
    OrderedMap<std::shared_ptr<ActiveConditionBatch>> _batches;
    /// The open steps that watch an event, by progress type and event key.
    StringMap<std::vector<StepPtr>> _batchStepInverseLookup;
    /// Where each open step stands in that table.
    std::unordered_map<const ActiveConditionBatchStep*, Strings> _lookupKeys;
};

} // namespace mirel::model
