/*
 * Puts buildables down from a purchase or from storage, and moves, stores, sells and links them.
 * The public steps share one course: find the record and its type, refuse, then change the record
 * and the scalar, and reply. Storage is kept in two places, a record's stored flag and the scalar
 * of its uid, and a step that changes one has to change the other. New placements pay rewards,
 * while putting an existing record back does not.
 */
#include "core/localserver/service/InventoryService.h"
#include "core/localserver/service/PlaceService.h"
#include "core/localserver/service/PlayerService.h"
#include "core/localserver/service/reward/RewardService.h"
#include "core/localserver/service/rules/BuildableService.h"
#include "core/localserver/service/rules/ConditionService.h"
#include "model/Model.h"
#include "model/content/Buildable.h"
#include "model/content/CollectionType.h"
#include "model/content/CoreCodecs.h"

/// The half of `BuildableService` that puts buildables down and takes them away.
///
/// The scalar named by a buildable's uid counts its units in storage: stored records, and units that were
/// only ever granted.
namespace mirel::localserver {
namespace {

/// Content with context menus decides through them what may be done to a buildable; other content, by tags.
bool tagsGateEditing() {
    // True when the constant is missing. With context menus, the tag checks and the wait in `move`
    // are passed over.
    return !model::Model::instance().constantCodec().contains("DEFAULT_CONTEXT_MENU");
}

// Finds the collection that has this buildable's uid as its scalar source. Callers must allow for
// null.
const game::CollectionType* collectionFedBy(const game::Buildable& type) {
    return model::Model::instance().collectionCodex().getByScalarSource(type.uid);
}

} // namespace

BuildableModel& BuildableService::createBuildable(const std::string& buildableUid, double x, double y) {
    return places().addBuildable(buildableUid, x, y);
}

// Only clears the stored flag and sets the position. `setDown` adds the conditions that placing
// fulfils.
void BuildableService::placeExplorationBuildable(BuildableModel& record, double x, double y) {
    record.setStored(false);
    record.setX(x);
    record.setY(y);
}

void BuildableService::setDown(BuildableModel& record, const game::Buildable& type, double x, double y) {
    placeExplorationBuildable(record, x, y);
    conditions().fulfillAll(GameConstants::BUILDING_PLACE, type);
}

void BuildableService::placeNewPurchase(const std::string& buildableUid, double x, double y) {
    const auto* type = getBuildable(buildableUid);
    if (!type)
        return;
    // Payment is the last thing that can refuse. Nothing has been created by then, so a failure
    // leaves no record behind.
    if (!transactions().deduct(type->cost))
        return fail(GameStatus::NOT_ENOUGH_RESOURCES);

    BuildableModel& record = createBuildable(buildableUid);
    setDown(record, *type, x, y);
    // Here the collection must already be complete for the special reward to replace the usual
    // one. `placeNewStorage` asks instead whether the placement reward would complete it.
    const auto* collection = collectionFedBy(*type);
    rewards().reward(collection && collection->isComplete() ? type->collectionPlacementReward
                                                            : type->placementReward);
    replyWith(record);
}

// For units that have a count but no record, such as granted ones: a new record is made and one
// unit is taken from the scalar.
void BuildableService::placeNewStorage(const std::string& buildableUid, double x, double y) {
    const auto* type = getBuildable(buildableUid);
    if (!type)
        return;
    if (scalars().getScalar(buildableUid) < 1)
        return fail(GameStatus::BUILDABLE_NOT_STORED);

    BuildableModel& record = createBuildable(buildableUid);
    scalars().addScalar(buildableUid, -1);
    setDown(record, *type, x, y);
    const auto* collection = collectionFedBy(*type);
    const bool completes =
        collection && std::ranges::any_of(type->placementReward, [&](const std::string& entry) {
            // For an entry "1*star" the collection is asked about "star". Entries without a star
            // are passed over, and one match is enough.
            return contains(entry, "*") && collection->isNewComplete(after(entry, "*"));
        });
    rewards().reward(completes ? type->collectionPlacementReward : type->placementReward);
    replyWith(record);
}

// Reuses the stored record, so its id stays the same. No placement reward is paid, or storing and
// placing in turn would earn it again and again.
void BuildableService::placeExistingStorage(ObjectId id, double x, double y) {
    BuildableModel* record = getBuildableObjectById(id);
    const auto* type = record ? getBuildable(record->buildableUID()) : nullptr;
    if (!type)
        return;
    // Both are needed: the flag shows that this record is in storage, and the count must have a
    // unit to give up.
    if (!record->stored() || scalars().getScalar(type->uid) < 1)
        return fail(GameStatus::BUILDABLE_NOT_STORED);

    scalars().addScalar(type->uid, -1);
    setDown(*record, *type, x, y);
    replyWith(*record);
}

void BuildableService::move(ObjectId id, double x, double y, bool rotated, bool cheat) {
    BuildableModel* record = getBuildableObjectById(id);
    const auto* type = record ? getBuildable(record->buildableUID()) : nullptr;
    if (!type)
        return;
    // `cheat` lifts only the tag check, not the wait below.
    if (tagsGateEditing() && !cheat && !type->hasTag(GameConstants::TAG_MOVE_ROTATE))
        return fail(GameStatus::BUILDABLE_MISSING_MOVE_ROTATE_TAG);
    // The remaining seconds are rounded: 0.4 becomes 0 and lets the move through, 0.5 becomes 1
    // and refuses it.
    if (tagsGateEditing() && roundHalfUp(record->endActionStateTime() - nowInSeconds()) > 0)
        return fail(GameStatus::BUILDABLE_NOT_READY, record->toValue());

    record->setX(x);
    record->setY(y);
    record->setIsRotated(rotated);
    replyWith(*record);
}

// Changes the direction alone. Unlike `move`, it does not look at a running action.
void BuildableService::rotate(ObjectId id, bool rotated, bool cheat) {
    BuildableModel* record = getBuildableObjectById(id);
    if (!record)
        return;
    const auto* type = model::Model::instance().buildableCodec().find(record->buildableUID());
    if (!type)
        return fail(GameStatus::BUILDABLE_NOT_FOUND);
    if (tagsGateEditing() && !cheat && !type->hasTag(GameConstants::TAG_MOVE_ROTATE))
        return fail(GameStatus::BUILDABLE_MISSING_MOVE_ROTATE_TAG);

    record->setIsRotated(rotated);
    replyWith(*record);
}

void BuildableService::store(ObjectId id, bool cheat) {
    BuildableModel* record = getBuildableObjectById(id);
    const auto* type = record ? getBuildable(record->buildableUID()) : nullptr;
    if (!type)
        return;
    // Either tag is enough: one allows storing and selling, the other only storing.
    const bool storable =
        type->hasTag(GameConstants::TAG_STORE_SELL) || type->hasTag(GameConstants::TAG_STORE);
    if (tagsGateEditing() && !cheat && !storable)
        return fail(GameStatus::BUILDABLE_MISSING_STORE_TAG);
    // Storing twice would count the same record as two units.
    if (record->stored())
        return fail(GameStatus::BUILDABLE_ALREADY_STORED, id);

    // The flag and the count change together; `placeExistingStorage` undoes both. The position is
    // left as it was.
    record->setStored(true);
    scalars().addScalar(type->uid, 1);
    replyWith(*record);
}

void BuildableService::sell(ObjectId id) {
    const BuildableModel* record = getBuildableObjectById(id);
    const auto* type = record ? getBuildable(record->buildableUID()) : nullptr;
    if (!type)
        return;
    // Only a stored record takes a unit from the count, so only then must there be one. A standing
    // buildable was not counted.
    if (record->stored() && scalars().getScalar(type->uid) < 1)
        return fail(GameStatus::BUILDABLE_NOT_STORED);

    if (record->stored())
        scalars().addScalar(type->uid, -1);
    // The price is an ordinary reward, so it may hold any token that `RewardService` understands.
    rewards().reward(type->sellPrice);
    places().removeBuildable(id);
    // The record is gone, so the reply is empty.
    reply({});
}

// Writes the link on both sides. The target holds a list of ids parted by bars, while the attached
// one names a single target.
void BuildableService::attach(ObjectId targetId, ObjectId attachedId) {
    BuildableModel* target = getBuildableObjectById(targetId);
    BuildableModel* attached = getBuildableObjectById(attachedId);
    if (!target || !attached)
        return;

    // The old parameter is taken off and written again with the new id at its end: "5" becomes
    // "5|9" when 9 is attached. This keeps one parameter on the target instead of one for each
    // attachment.
    const std::string others = getAndRemoveModuleParam(*target, PlaceService::ATTACHED);
    target->addModuleParam(PlaceService::ATTACHED + (others.empty() ? "" : others + "|") +
                           std::to_string(attachedId));
    // An earlier link is removed first, so the buildable names only its latest target.
    getAndRemoveModuleParam(*attached, PlaceService::ATTACH);
    attached->addModuleParam(PlaceService::ATTACH + std::to_string(targetId));
}

void BuildableService::getBuildableObject(ObjectId id) const {
    if (const BuildableModel* record = getBuildableObjectById(id))
        replyWith(*record);
}

// Null without a current place, which the callers treat like an unknown id.
BuildableModel* BuildableService::getBuildableObjectById(ObjectId id) const {
    return hasPlace() ? place().getObjectByUid(id) : nullptr;
}

BuildableModel* BuildableService::getBuildableObjectByBuildableUID(const std::string& buildableUid) const {
    if (!hasPlace())
        return nullptr;
    // Stored records are searched too, since the flag is not looked at.
    for (const auto& [id, record] : place().objects()) {
        if (record->buildableUID() == buildableUid)
            return record.get();
    }
    return nullptr;
}

int BuildableService::count(const std::string& buildableUid) const {
    const auto matches = [&](const auto& entry) { return entry.second->buildableUID() == buildableUid; };
    // Counts records, stored ones included. Units that exist only in the scalar are not among
    // them.
    return static_cast<int>(std::ranges::count_if(place().objects(), matches));
}

} // namespace mirel::localserver
