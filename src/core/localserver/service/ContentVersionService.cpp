#include "core/localserver/service/ContentVersionService.h"

#include "core/localserver/dao/Daos.h"
#include "shell/CommandCallManager.h"
#include "shell/Properties.h"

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

    const auto onVersion = [this](const Reply& reply) { askForPatches(reply.result.toInt()); };
    const auto onFailure = [this] {
        if (_contentVersion)
            askForPatches(_contentVersion->manifestVersion());
        else
            _done(std::nullopt);
        return true;
    };
    shell::playerCommand(ServerApiCall::remote("player.manifestVersion"))
        ->onSuccess(this, onVersion)
        .onFailure(this, onFailure)
        .call();
}

void ContentVersionService::askForPatches(int manifestVersion) {
    if (_contentVersion && _contentVersion->baseOnly())
        return answerWithStoredPatches(manifestVersion);

    const auto onPatches = [this, manifestVersion](const Reply& reply) {
        const Strings patches = reply.result["patches"].toStrings();
        if (!_contentVersion)
            createRecord();
        _contentVersion->addPatches(patches);
        answer(manifestVersion, patches);
    };
    const auto onFailure = [this, manifestVersion] {
        answerWithStoredPatches(manifestVersion);
        return true;
    };
    // The server keeps patches for each game that it serves.
    shell::playerCommand(ServerApiCall::remote("player.abtest"))
        ->param("appCode", setting("manifest_appname"))
        .onSuccess(this, onPatches)
        .onFailure(this, onFailure)
        .call();
}

void ContentVersionService::answerWithStoredPatches(int manifestVersion) {
    if (!_contentVersion) {
        createRecord();
        pinPatches({});
    }
    const Strings& stored = _contentVersion->patches();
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
