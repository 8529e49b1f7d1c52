/*
 * Settles the manifest version and the patches to load, and hands them to one callback as a
 * ContentUri. initGameContent reads the stored record and asks the server; the replies land in
 * _asked in either order, and after each one answerOnceAsked checks whether the set is complete.
 * What the server fails to give comes from the record in _contentVersion, which the answer also
 * brings up to date. Pinned patches take the place of the server's.
 */
#include "core/localserver/service/ContentVersionService.h"

#include "core/localserver/dao/Daos.h"
#include "foundation/ICommandCall.h"
#include "foundation/Properties.h"

namespace mirel::localserver {

namespace {

using shell::Reply;
using shell::ServerApiCall;

std::string setting(std::string_view key) {
    return shell::Properties::instance().setting(key);
}

std::string basePatch() {
    return setting("gamecontent_base") + "/" + setting("gamecontent_filename");
}

} // namespace

void ContentVersionService::initGameContent(ContentCallback done) {
    _done = std::move(done);
    readStoredVersion();
    _asked = {};
    // The patches do not depend on the version, so both questions go in one request.
    const bool pinned = _contentVersion && _contentVersion->baseOnly();
    // Pinned patches need no reply, so they count as answered from the start. _asked.patches stays
    // empty, which later leads answerOnceAsked to the stored list.
    _asked.patchesAnswered = pinned;

    const auto onVersion = [this](const Reply& reply) {
        _asked.version = reply.result.toInt();
        _asked.versionAnswered = true;
        answerOnceAsked();
    };
    const auto onFailure = [this] {
        // A stored version stands in for the missing reply. Without a record the version stays
        // empty, and answerOnceAsked then answers nothing.
        if (_contentVersion)
            _asked.version = _contentVersion->manifestVersion();
        _asked.versionAnswered = true;
        answerOnceAsked();
        return true;
    };
    const auto versionCall = shell::playerCommand(ServerApiCall::remote("player.manifestVersion"));
    versionCall->onSuccess(this, onVersion).onFailure(this, onFailure);
    if (pinned) {
        versionCall->call();
        return;
    }
    // It waits for the patches' call, and leaves with it.
    versionCall->batch();
    askForPatches();
}

void ContentVersionService::askForPatches() {
    const auto onPatches = [this](const Reply& reply) {
        _asked.patches = reply.result["patches"].toStrings();
        _asked.patchesAnswered = true;
        answerOnceAsked();
    };
    const auto onFailure = [this] {
        _asked.patchesAnswered = true;
        answerOnceAsked();
        return true;
    };
    // The server keeps patches for each game that it serves.
    shell::playerCommand(ServerApiCall::remote("player.abtest"))
        ->param("appCode", setting("manifest_appname"))
        .onSuccess(this, onPatches)
        .onFailure(this, onFailure)
        .call();
}

void ContentVersionService::answerOnceAsked() {
    if (!_asked.versionAnswered || !_asked.patchesAnswered)
        return;
    // Without a version, a new player has nothing to play.
    if (!_asked.version)
        return _done(std::nullopt);

    const int manifestVersion = *_asked.version;
    // Empty here means that the patches were pinned or that the server failed to name them.
    if (!_asked.patches)
        return answerWithStoredPatches(manifestVersion);
    const Strings patches = *_asked.patches;
    if (!_contentVersion)
        createRecord();
    // The record gathers these patches for a later answer without the server, while the present
    // answer carries just the server's list.
    _contentVersion->addPatches(patches);
    answer(manifestVersion, patches);
}

void ContentVersionService::answerWithStoredPatches(int manifestVersion) {
    if (!_contentVersion) {
        createRecord();
        // Stores the base patch alone and sets the flag that makes initGameContent skip the
        // patches question.
        pinPatches({});
    }
    const Strings& stored = _contentVersion->patches();
    // The list is empty after unpinPatches, for one, and the base patch then fills in.
    answer(manifestVersion, stored.empty() ? Strings{basePatch()} : stored);
}

void ContentVersionService::answer(int manifestVersion, Strings patches) {
    _contentVersion->setManifestVersion(manifestVersion);
    _done(ContentUri{
        .appCode = setting("manifest_appname"),
        .environment = setting("manifest_environment"),
        .manifestVersion = manifestVersion,
        .cdnRoots = {"http://" + setting("cdn_root") + "/" + setting("cdn_dir")},
        .patches = std::move(patches),
    });
}

void ContentVersionService::pinPatches(const Strings& paths) {
    ContentVersionModel& version = getContentVersionModel();
    // Clearing first puts the base patch at the front: with "a" pinned, the list becomes the base
    // patch, then "a".
    version.removePatches();
    version.addPatch(basePatch());
    version.addPatches(paths);
    version.setBaseOnly(true);
}

void ContentVersionService::unpinPatches() {
    ContentVersionModel& version = getContentVersionModel();
    version.removePatches();
    version.setBaseOnly(false);
}

ContentVersionModel& ContentVersionService::getContentVersionModel() {
    if (!_contentVersion)
        readStoredVersion();
    if (!_contentVersion)
        createRecord();
    return *_contentVersion;
}

void ContentVersionService::readStoredVersion() {
    _contentVersion = ContentVersionDao().select();
}

void ContentVersionService::createRecord() {
    LogService::instance().assign(*this, _contentVersion, std::make_shared<ContentVersionModel>());
    _contentVersion->logNew();
}

} // namespace mirel::localserver
