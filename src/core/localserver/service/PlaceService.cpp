/*
 * Loads, builds and edits the place the player is in. getPlayerPlace tries the stored place first
 * and otherwise loads a layout, from which create fills a new PlaceModel through the same add
 * methods that callers use. Both ways end in movePlayerTo, after setPlace has made the place
 * current, since the add and remove methods work on the current place. Buildables refer to each
 * other by id in their module parameters, on both sides, and removal has to keep these in step.
 */
#include "core/localserver/service/PlaceService.h"

#include "core/localserver/ContentTables.h"
#include "core/localserver/dao/Daos.h"
#include "core/localserver/service/PlayerService.h"
#include "foundation/Log.h"
#include "loading/CMS.h"
#include "loading/WebLoader.h"
#include "loading/XResourceLoader.h"
#include "model/content/RulesType.h"

#include <fmt/core.h>

namespace mirel::localserver {

namespace {

/// Followed by a place id: the scalar that is 1 while the player is in that place.
const std::string CURRENT_PLACE_PREFIX = "CP_";

/// Empty when the content has no layout for the place.
std::string layoutAddress(const std::string& placeId) {
    const auto* rule = findRow<model::RulesType>("Rules", GameRules::PLAYER_PLACES);
    const std::string path = rule ? rule->valueObject()[placeId].toText() : "";
    return path.empty() ? "" : loading::CMS::getFileUri(path);
}

void copyFields(const Value& fields, RecordModel& record) {
    for (const auto& [name, value] : fields.members()) {
        // A null leaves the record's own value in place.
        if (!value.isNull())
            record.setColumn(name, value);
    }
}

Strings attachedIds(const BuildableModel& carrier) {
    const std::string param = carrier.findModuleParam(PlaceService::ATTACHED);
    // "ATTACHED:4|7" gives the ids "4" and "7".
    return param.empty() ? Strings() : split(after(param, ":"), "|");
}

} // namespace

void PlaceService::getPlayerPlace(const std::string& placeId, Callback<void()> done) {
    // A stored place goes first, so that a later visit does not rebuild it from the layout.
    if (enterStoredPlace(placeId))
        return done();

    const std::string address = layoutAddress(placeId);
    if (address.empty()) {
        fail(GameStatus::META_NOT_FOUND);
        return done();
    }
    // Takes copies of the id and the callback, because the load may finish after this method has
    // returned.
    const auto onLoaded = [this, placeId, done](loading::WebLoader& loader) {
        // An abort while building becomes a status, so that done still runs.
        try {
            enterNewPlace(placeId, loader.response().data);
        } catch (const CommandAborted& abort) {
            fail(abort.status, abort.what());
        }
        done();
    };
    mirel::create<loading::WebLoader>(platform::HttpRequest(address), 0, loading::ResourceType::JSON,
                                      std::nullopt, loading::XResourceLoader::persistentCache())
        ->addCompleteCallback({this, onLoaded});
}

std::shared_ptr<PlaceModel> PlaceService::readStoredPlace(const std::string& placeId) const {
    auto stored = PlaceDao().select(placeId);
    if (!stored)
        return nullptr;

    // The objects have to exist before the parameters below can be handed to them; parameters
    // whose buildable is not found are dropped.
    stored->initObjects(BuildableDao().select(placeId), PlayerAvatarDao().select(placeId),
                        DecalsDao().select(placeId));
    for (auto& [id, params] : ModuleParamsDao().select(placeId)) {
        if (auto* buildable = stored->getObjectByUid(id))
            buildable->initModuleParams(std::move(params));
    }
    return stored;
}

bool PlaceService::enterStoredPlace(const std::string& placeId) {
    auto stored = readStoredPlace(placeId);
    if (!stored)
        return false;
    setPlace(std::move(stored));
    movePlayerTo(placeId);
    return true;
}

void PlaceService::enterNewPlace(const std::string& requestedId, const Value& layout) {
    if (!layout.isMap())
        return fail(GameStatus::META_NOT_FOUND);
    // The id named in the layout wins over the requested one, which serves when there is none.
    const std::string placeId = layout["placeId"].toText(requestedId);
    if (placeId.empty())
        return fail(GameStatus::META_NOT_FOUND, "Raw JSON has not place ID specified");

    // A layout may name another place than the one asked for, and that place is built only once too.
    if (placeId != requestedId && enterStoredPlace(placeId))
        return;
    create(placeId, layout);
    movePlayerTo(placeId);
}

void PlaceService::create(const std::string& placeId, const Value& layout) {
    // The new place has to be current at once: place() and the add methods below write to it.
    setPlace(std::make_shared<PlaceModel>(placeId));
    place().logNew();

    static const Strings OTHER_KEYS{"placeId", "objects", "avatars", "decals"};
    for (const auto& [key, value] : layout.members()) {
        if (!contains(OTHER_KEYS, key) && !value.isNull() && !place().setColumn(key, value))
            Log::warn(
                fmt::format("The layout of {} has the key {}, which is no field of a place", placeId, key));
    }
    for (const Value& fields : layout["objects"].items()) {
        // Starts at 0, 0 with a fresh id; the layout's fields are then laid over it.
        BuildableModel& buildable = addBuildable(fields["buildableUID"].toText());
        copyFields(fields, buildable);
        for (const std::string& param : fields["moduleParams"].toStrings())
            buildable.addModuleParam(param);
    }
    for (const Value& fields : layout["avatars"].items())
        copyFields(fields, addAvatar(fields["avatarUID"].toText()));
    for (const Value& fields : layout["decals"].items())
        copyFields(fields, addDecal(fields["decalUID"].toText()));
}

void PlaceService::movePlayerTo(const std::string& placeId) {
    // The old mark goes before the new one is set. Going from A to B removes CP_A and sets CP_B;
    // on entering A again from A, the other order would delete the mark just made.
    if (!player().currentPlace().empty())
        scalars().removeScalar(CURRENT_PLACE_PREFIX + player().currentPlace());
    scalars().setScalar(CURRENT_PLACE_PREFIX + placeId, 1);
    if (clientStorage().has(GameConstants::PERSISTED_GOTO))
        clientStorage().deleteClientStorage(GameConstants::PERSISTED_GOTO);
    player().setCurrentPlace(placeId);
    setPlaceId(placeId);
}

BuildableModel& PlaceService::addBuildable(const std::string& buildableUid, double x, double y) {
    // Buildables, avatars and decals draw their ids from the same counter of the player.
    BuildableModel& buildable = place().addObject(player().getNextObjectId());
    buildable.setBuildableUID(buildableUid);
    buildable.setX(x);
    buildable.setY(y);
    return buildable;
}

PlayerAvatarModel& PlaceService::addAvatar(const std::string& avatarUid, double x, double y) {
    PlayerAvatarModel& avatar = place().addAvatar(player().getNextObjectId());
    avatar.setAvatarUID(avatarUid);
    avatar.setX(x);
    avatar.setY(y);
    return avatar;
}

DecalsModel& PlaceService::addDecal(const std::string& decalUid, double x, double y) {
    DecalsModel& decal = place().addDecal(player().getNextObjectId());
    decal.setDecalUID(decalUid);
    decal.setX(x);
    decal.setY(y);
    return decal;
}

void PlaceService::removeBuildable(ObjectId id) {
    const BuildableModel* buildable = place().getObjectByUid(id);
    if (!buildable)
        return fail(GameStatus::BAD_INPUT, fmt::format("no buildable {}", id));

    // The carrier's list is mended first, while the buildable and its ATTACH parameter can still
    // be read.
    detachFromCarrier(*buildable);
    removeWithAttached(id);
}

void PlaceService::detachFromCarrier(const BuildableModel& buildable) {
    // "ATTACH:12" leads to the object 12. The colon keeps this prefix from matching an "ATTACHED:"
    // parameter.
    BuildableModel* carrier =
        place().getObjectByUid(toObjectId(after(buildable.findModuleParam(ATTACH), ":")));
    if (!carrier)
        return;

    Strings remaining = attachedIds(*carrier);
    std::erase_if(remaining, [&](const std::string& id) { return toObjectId(id) == buildable.uid(); });
    // The parameter is replaced as a whole: without 4, "ATTACHED:4|7" becomes "ATTACHED:7", and
    // without its last id it is gone.
    carrier->removeModuleParam(carrier->findModuleParam(ATTACHED));
    if (!remaining.empty())
        carrier->addModuleParam(ATTACHED + join(remaining, "|"));
}

void PlaceService::removeWithAttached(ObjectId id) {
    const BuildableModel* buildable = place().getObjectByUid(id);
    // Ends a loop too: if 1 and 2 list each other, the walk 1, 2, 1 finds nothing at its third
    // step.
    if (!buildable)
        return;

    // The carrier goes first, so that buildables attached to each other end the walk.
    const Strings attached = attachedIds(*buildable);
    // The pointer must not be used from here on, as its record leaves the place.
    place().removeObject(id);
    for (const std::string& attachedId : attached)
        removeWithAttached(toObjectId(attachedId));
}

void PlaceService::removeAvatar(ObjectId id) {
    if (!place().getAvatarByUid(id))
        return fail(GameStatus::BAD_INPUT, fmt::format("no avatar {}", id));
    place().removeAvatar(id);
}

} // namespace mirel::localserver
