/*
 * Sorts records by the uid field they carry and passes each recognised one to `TagGenerator` as
 * tags. A buildable or an avatar takes two steps: a new-object command with its place and art,
 * then an "init" client event with its state, sent to the same id. A decal is a single tag without
 * an object id. Static traits such as art and blocking come from the content codecs, while
 * position and progress come from the record. Nothing is kept here between calls, and
 * `TagGenerator::killAndSpawnCommand` also comes through `createObject` with a record that it
 * fills itself.
 */
#include "iso/world/GameObjectFactory.h"

#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "game/module/avatar/AvatarModule.h"
#include "game/module/avatar/AvatarObject.h"
#include "iso/world/BuildableObject.h"
#include "iso/world/TagGenerator.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"

#include <fmt/format.h>

namespace mirel::iso {

namespace {

/// A record's flag may come as true, 1 or "1".
bool isFlagSet(const Value& flag) {
    return flag.toNumber() == 1;
}

// Takes the text between the first and second colon, so "ATTACH:tree" gives "tree". If several
// entries match, the last one wins. Without a match the id stays empty, and `sendNewObjCommand`
// then leaves the attach field out.
std::string attachIdOf(const Strings& moduleParams) {
    std::string id;
    for (const auto& entry : moduleParams)
        if (entry.starts_with("ATTACH:"))
            id = split(entry, ":")[1];
    return id;
}

void createBuildable(const Value& record, bool preload) {
    const auto id = record["uid"].toText();
    const auto uid = record["buildableUID"].toText();
    const auto& type = model::Model::instance().buildableCodec().getBuildable(uid);
    const auto moduleParams = record["moduleParams"].toStrings();

    auto& tags = TagGenerator::instance();
    // This has to go out before the "init" event below, which finds its object by the same id.
    tags.sendNewObjCommand({.objectId = id,
                            .x = record["x"].toNumber(),
                            .y = record["y"].toNumber(),
                            .z = record["z"].toNumber(),
                            .rotated = isFlagSet(record["isRotated"]),
                            .templateId = record["templateId"].toText("null"),
                            .blocking = !type.hasTag("@NOT_BLOCKING"),
                            .assetName = type.inWorldArt,
                            .assetURL = type.artUrl() + "," + type.inWorldArt,
                            .preload = preload,
                            .useCompressedAtlases = shell::Properties::instance().useCompressedAtlases},
                           BuildableObject::CLASS_NAME, attachIdOf(moduleParams));

    // The local rules count the repeats in "repeatCount", and never touch "minor".
    const int repeats = record["repeatCount"].toInt(record["minor"].toInt());
    // The arguments go by position, so their order has to match what the "init" of the buildable
    // reads. Visibility is sent as the words "true" or "false", but `stored` as a plain boolean.
    tags.sendClientEventCommand(id, "init",
                                {uid, record["major"].toInt(), repeats, record["state"].toInt(),
                                 record["endWaitStateTime"].toNumber(),
                                 record["endActionStateTime"].toNumber(), record["timeRemaining"].toInt(),
                                 record["indicatorId"].toInt(), record["progressBarId"].toInt(),
                                 isFlagSet(record["isVisible"]) ? "true" : "false",
                                 isFlagSet(record["stored"]), engine::encodeList(moduleParams)});
}

void createAvatar(const Value& record) {
    constexpr bool IS_NPC = false;
    const auto id = record["uid"].toText();
    const auto uid = record["avatarUID"].toText();
    const auto& type = game::AvatarModule::instance().avatarCodec().getAvatar(uid);
    const double scale = record["scale"].toNumber();

    auto& tags = TagGenerator::instance();
    tags.sendNewObjCommand({.objectId = id,
                            .x = record["x"].toNumber(),
                            .y = record["y"].toNumber(),
                            .assetName = type.art,
                            .assetURL = type.artUrl() + "," + type.art,
                            .useCompressedAtlases = shell::Properties::instance().useCompressedAtlases},
                           game::AvatarObject::CLASS_NAME);
    // A scale that is missing or 0 becomes 1, so such a record still gives an avatar of normal
    // size.
    tags.sendClientEventCommand(id, "init",
                                {uid, truthy(scale) ? scale : 1, isFlagSet(record["isUserAvatar"]),
                                 isFlagSet(record["isWorkerAvatar"]), IS_NPC});
}

} // namespace

// The buildable field is tested first, so a record with both uids becomes a buildable. A record
// with neither is logged and skipped, and a batch goes on with the next one. `preload` has no
// effect on avatars.
void GameObjectFactory::createObject(const Value& record, bool preload) {
    if (record.contains("buildableUID"))
        createBuildable(record, preload);
    else if (record.contains("avatarUID"))
        createAvatar(record);
    else
        Log::error("Trying to create buildable with no know type " + record["uid"].toText());
}

// Objects are sent in list order, and the buildables among them are marked for preloading, unlike
// those from a plain `createObject`.
void GameObjectFactory::batchCreateObjects(const Value& records) {
    for (const auto& record : records.items())
        createObject(record, true);
}

void GameObjectFactory::batchCreateDecals(const Value& records) {
    for (const auto& record : records.items()) {
        const auto uid = record["decalUID"].toText();
        const Value& rotated = record["isRotated"];
        Log::info(fmt::format("Decal: {} : rotated: {}", uid, rotated.toText()));
        // The rotation is sent as a word here, as the visibility of a buildable is. The last field
        // is the same for each decal.
        TagGenerator::instance().sendTag("O_DECAL", {uid, record["x"].toNumber(), record["y"].toNumber(),
                                                     isFlagSet(rotated) ? "true" : "false", "false"});
    }
}

} // namespace mirel::iso
