/*
 * Carries out swaps and attachments in two steps. `announce` looks for the placed object and sends
 * the client a mock scalar naming it; the client's answer comes back through `swap` or `attach`
 * with an id and a position. Both steps validate the content row through `findFit`, so the second
 * doesn't depend on the first having run. The new object is created and linked before the client
 * is told of it, and in a swap the old one goes last.
 */
#include "core/localserver/service/rules/BehaviorService.h"

#include "core/localserver/ContentTables.h"
#include "core/localserver/service/PlaceService.h"
#include "core/localserver/service/PlayerService.h"
#include "core/localserver/service/rules/AvatarService.h"
#include "core/localserver/service/rules/BuildableService.h"
#include "core/localserver/service/rules/QuestService.h"
#include "model/Model.h"
#include "model/content/Behavior.h"
#include "model/content/CoreCodecs.h"

namespace mirel::localserver {

BehaviorType BehaviorService::getBehavior(std::string_view name) {
    if (name == "swap_command")
        return BehaviorType::SWAP_COMMAND;
    return name == "attach_command" ? BehaviorType::ATTACH_COMMAND : BehaviorType::UNKNOWN;
}

std::optional<ObjectKind> BehaviorService::kindOf(const std::string& uid) {
    // Avatars are asked first, so a uid found in both tables counts as an avatar.
    if (const auto* avatars = contentTable<model::BaseCodec>("Avatars"); avatars && avatars->contains(uid))
        return ObjectKind::AVATAR;
    if (model::Model::instance().buildableCodec().contains(uid))
        return ObjectKind::BUILDABLE;
    return std::nullopt;
}

const ObjectModel* BehaviorService::findPlaced(const std::string& uid) {
    if (kindOf(uid) == ObjectKind::AVATAR)
        return avatars().getAvatarObjectByUID(uid);
    return buildables().getBuildableObjectByBuildableUID(uid);
}

void BehaviorService::announceNew(Value record) {
    scalars().addMockScalar("O_NEWOBJ:" + toJson(record.set("placeId", getPlaceId())));
}

// The client gets the place and the object's id, as in "O_GONE:place1,17".
void BehaviorService::announceGone(ObjectId id) {
    scalars().addMockScalar("O_GONE:" + getPlaceId() + "," + std::to_string(id));
}

// A swap may cross kinds, such as an avatar giving way to a buildable, while an attachment needs
// buildables on both sides. Callers index the two arguments without a check, so the size test here
// must stay.
const model::Behavior* BehaviorService::findFit(const std::string& behaviorUid, BehaviorType type) {
    const auto* behavior = findRow<model::Behavior>("Behavior", behaviorUid);
    const auto fits = [type](const std::string& uid) {
        return type == BehaviorType::SWAP_COMMAND ? kindOf(uid).has_value()
                                                  : kindOf(uid) == ObjectKind::BUILDABLE;
    };
    const bool fit = behavior && getBehavior(behavior->type) == type && behavior->arguments.size() == 2 &&
                     std::ranges::all_of(behavior->arguments, fits);
    return fit ? behavior : nullptr;
}

void BehaviorService::announce(const std::string& behaviorUid) {
    // A row has one type, so at most one of the two lookups fits.
    const auto* swapping = findFit(behaviorUid, BehaviorType::SWAP_COMMAND);
    const auto* behavior = swapping ? swapping : findFit(behaviorUid, BehaviorType::ATTACH_COMMAND);
    // The deferral must be tested last, since it puts the reward into a bucket when it applies.
    // Attachments are not deferred.
    if (!behavior || getPlaceId().empty() || (swapping && deferToPlaceOfQuest(behaviorUid)))
        return;
    // The fields are place, id of the placed object, uid of the new one and behaviour, for example
    // "SWAP:place1,17,tree2,grow1".
    if (const ObjectModel* object = findPlaced(behavior->arguments[0])) {
        const Strings fields = {getPlaceId(), std::to_string(object->uid()), behavior->arguments[1],
                                behaviorUid};
        scalars().addMockScalar((swapping ? "SWAP:" : "ATTACH:") + join(fields, ","));
    }
}

/// A quest that is collected elsewhere changes the place where it was done, once the player is back there.
bool BehaviorService::deferToPlaceOfQuest(const std::string& behaviorUid) {
    if (commandContext().getStorageItem(GameConstants::STORAGE_API_CALL) != "player.quest.collect" ||
        !clientStorage().has(QuestService::LAST_QUEST_COMPLETE_PLACE))
        return false;
    const std::string placeId =
        clientStorage().getClientStorage(QuestService::LAST_QUEST_COMPLETE_PLACE).toText();
    // When the quest was done in the current place, the swap can be announced right away.
    if (placeId.empty() || placeId == getPlaceId())
        return false;
    // Kept in the form of a reward token for one unit, to wait in the other place's bucket.
    PlayerService::instance().addBucket(placeId, "1*" + behaviorUid);
    return true;
}

// All checks come before the first change, so a refused swap leaves the place untouched.
void BehaviorService::swap(const std::string& behaviorUid, ObjectId replaced, double x, double y) {
    const auto* behavior = findFit(behaviorUid, BehaviorType::SWAP_COMMAND);
    if (!behavior)
        return fail(GameStatus::INVALID_BEHAVIOR_COMMAND);
    const bool wasAvatar = kindOf(behavior->arguments[0]) == ObjectKind::AVATAR;
    // The id is looked up among objects of the kind that the row's first argument has, so an id of
    // the other kind is refused.
    const BuildableModel* oldBuildable = wasAvatar ? nullptr : buildables().getBuildableObjectById(replaced);
    if (wasAvatar ? !avatars().getAvatarObjectById(replaced) : !oldBuildable)
        return fail(GameStatus::BAD_INPUT);

    if (const std::string& successor = behavior->arguments[1]; kindOf(successor) == ObjectKind::AVATAR) {
        PlayerAvatarModel* avatar = avatars().createAvatar(successor);
        // Placed before it is announced, so that the announced record has its position.
        avatars().placeAvatar(avatar, x, y);
        announceNew(avatar->toJSON());
    } else {
        const BuildableModel& buildable = buildables().createBuildable(successor, x, y);
        // A buildable that hung on another hands this on: the id behind the colon is the old
        // target, and the successor is attached to it. This reads the old record, so it has to
        // happen before the removal below.
        if (oldBuildable && !oldBuildable->findModuleParam(PlaceService::ATTACH).empty())
            buildables().attach(toObjectId(after(oldBuildable->findModuleParam(PlaceService::ATTACH), ":")),
                                buildable.uid());
        announceNew(buildable.toJSON());
    }

    if (wasAvatar)
        avatars().remove(replaced);
    else
        places().removeBuildable(replaced);
    announceGone(replaced);
}

void BehaviorService::attach(const std::string& behaviorUid, ObjectId target, double x, double y) {
    const auto* behavior = findFit(behaviorUid, BehaviorType::ATTACH_COMMAND);
    if (!behavior)
        return fail(GameStatus::INVALID_BEHAVIOR_COMMAND);
    // The target is checked before creation; otherwise a bad id would leave a new buildable that
    // hangs on nothing.
    if (!buildables().getBuildableObjectById(target))
        return fail(GameStatus::BAD_INPUT);

    const BuildableModel& attached = buildables().createBuildable(behavior->arguments[1], x, y);
    // Linked before it is announced, so that the record sent already has the link.
    buildables().attach(target, attached.uid());
    announceNew(attached.toJSON());
}

} // namespace mirel::localserver
