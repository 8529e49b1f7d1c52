#pragma once

#include "base/Instances.h"
#include "core/localserver/service/AbstractService.h"

namespace mirel::game {
class Buildable;
class SequenceStep;
} // namespace mirel::game

namespace mirel::localserver {

/// The rules of the current place's buildables: their build sequences, and placing, moving, storing and
/// selling.
///
/// Each step of a sequence is a wait, an action that the player starts, and a collection. Nothing runs
/// between commands: the timers are end times, in epoch seconds. A rule that changes a record answers with
/// it.
class BuildableService : public AbstractService, public Singleton<BuildableService> {
public:
    /// The module parameters that name the recipe or the order that the running action works on.
    static constexpr const char* CRAFTING = "CRAFTING:";
    static constexpr const char* MINI_MARKET = "MINI_MARKET:";

    void useBuildable(ObjectId id);
    void collect(ObjectId id);

    /// The tutorial's boost costs nothing and changes nothing, but counts for quests.
    void boostWithConsumable(ObjectId id, const std::string& consumableUid, bool tutorial);
    void boost(BuildableModel& record, double seconds);

    /// A paused action goes on through `useBuildable`.
    void pause(ObjectId id);
    void ffwdTime(BuildableModel& record, double seconds);

    BuildableModel& createBuildable(const std::string& buildableUid, double x = 0, double y = 0);
    void placeNewPurchase(const std::string& buildableUid, double x, double y);
    void placeNewStorage(const std::string& buildableUid, double x, double y);
    void placeExplorationBuildable(BuildableModel& record, double x, double y);

    /// These succeed without a change for an id that the place does not hold. `cheat` skips the tag checks.
    void placeExistingStorage(ObjectId id, double x, double y);
    void move(ObjectId id, double x, double y, bool rotated, bool cheat);
    void rotate(ObjectId id, bool rotated, bool cheat);
    void store(ObjectId id, bool cheat);
    void sell(ObjectId id);
    void getBuildableObject(ObjectId id) const;
    void attach(ObjectId targetId, ObjectId attachedId);

    /// Null when there is none, or no place.
    BuildableModel* getBuildableObjectById(ObjectId id) const;
    BuildableModel* getBuildableObjectByBuildableUID(const std::string& buildableUid) const;
    int count(const std::string& buildableUid) const;

    /// Takes a module parameter off the record and answers its value; "" when it has none.
    static std::string getAndRemoveModuleParam(BuildableModel& record, std::string_view prefix);

private:
    /// These record why when they answer null.
    BuildableModel* getRecord(ObjectId id) const;
    static const game::Buildable* getBuildable(const std::string& buildableUid);
    static const game::SequenceStep* getSequenceStep(const BuildableModel& record);

    void startAction(BuildableModel& record, const game::SequenceStep& step);
    bool payOut(BuildableModel& record, const game::SequenceStep& step, std::string& craftedRecipe);
    void complete(BuildableModel& record, const game::Buildable& type);
    void setDown(BuildableModel& record, const game::Buildable& type, double x, double y);
    static void replyWith(const BuildableModel& record);
};

} // namespace mirel::localserver
