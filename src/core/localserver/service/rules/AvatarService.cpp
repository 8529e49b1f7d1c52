/*
 * Creates, places, scales and finds the avatars of the current place. Content tags tell the
 * player's own avatar from the other characters, and only the own one is kept in client storage:
 * one uid for all places and one scale for each. `parseAvatarsForPlace` uses these keys to bring
 * it into a place, going through `createAvatar` when it isn't there yet.
 */
#include "core/localserver/service/rules/AvatarService.h"

#include "core/localserver/ContentTables.h"
#include "core/localserver/service/PlaceService.h"
#include "core/localserver/service/PlayerService.h"
#include "model/content/AvatarType.h"

namespace mirel::localserver {
namespace {

constexpr const char* OWN_AVATAR = "userAvatarUID";

// The place id is part of the key, so a scale set in one place leaves the others alone. A current
// place is needed.
std::string ownScaleKey() {
    return "userAvatarScale" + AbstractService::place().placeId();
}

double ownScale() {
    const auto& storage = AbstractService::clientStorage();
    return storage.has(ownScaleKey()) ? storage.getClientStorage(ownScaleKey()).toNumber() : 1;
}

} // namespace

PlayerAvatarModel* AvatarService::createAvatar(const std::string& avatarUid) {
    const auto* type = findRow<game::AvatarType>("Avatars", avatarUid);
    if (!type)
        return nullptr;

    PlayerAvatarModel& avatar = places().addAvatar(avatarUid);
    // Anything without the NPC tag counts as the player's own avatar.
    avatar.setIsUserAvatar(!type->hasTag("@NPC"));
    if (!avatar.isUserAvatar())
        return &avatar;

    // Either key missing writes both. In a place without a stored scale this records the uid again
    // and starts the scale at 1.
    if (!clientStorage().has(OWN_AVATAR) || !clientStorage().has(ownScaleKey())) {
        clientStorage().setClientStorageString(OWN_AVATAR, avatarUid);
        clientStorage().setClientStorageNumber(ownScaleKey(), 1);
    }
    avatar.setScale(ownScale());
    return &avatar;
}

void AvatarService::placeAvatar(PlayerAvatarModel* avatar, double x, double y) {
    // Takes null so that the result of `createAvatar` can be passed on unchecked.
    if (!avatar)
        return fail(GameStatus::AVATAR_NOT_FOUND);
    avatar->setX(x);
    avatar->setY(y);
    reply(avatar->toValue());
}

void AvatarService::scaleAvatar(const std::string& avatarUid, double scale) {
    PlayerAvatarModel* avatar = getAvatarObjectByUID(avatarUid);
    if (!avatar)
        return;
    // Tested before the scale changes, because the player's own scale must also be stored. A
    // refusal leaves the avatar as it was.
    if (avatar->isUserAvatar() && !isPlayerLoaded())
        return fail(GameStatus::PLAYER_NOT_FOUND);

    avatar->setScale(scale);
    if (avatar->isUserAvatar())
        clientStorage().setClientStorageNumber(ownScaleKey(), scale);
}

void AvatarService::remove(ObjectId id) {
    // The lookup gives null without a place, so the removal is then not attempted.
    if (getAvatarObjectById(id))
        places().removeAvatar(id);
}

PlayerAvatarModel* AvatarService::getAvatarObjectByUID(const std::string& avatarUid) const {
    if (!hasPlace())
        return nullptr;
    // Several avatars can share a content uid; the first in the map's order is returned.
    for (const auto& [id, avatar] : place().avatars()) {
        if (avatar->avatarUID() == avatarUid)
            return avatar.get();
    }
    return nullptr;
}

PlayerAvatarModel* AvatarService::getAvatarObjectById(ObjectId id) const {
    return hasPlace() ? place().getAvatarByUid(id) : nullptr;
}

// Stops at the first avatar of the player's own. If none is found, the remembered uid is created,
// which also applies the scale. Without a remembered uid the place stays as it is.
void AvatarService::parseAvatarsForPlace() {
    for (const auto& [id, avatar] : place().avatars()) {
        if (avatar->isUserAvatar())
            return avatar->setScale(ownScale());
    }
    if (clientStorage().has(OWN_AVATAR))
        createAvatar(clientStorage().getClientStorage(OWN_AVATAR).toText());
}

} // namespace mirel::localserver
