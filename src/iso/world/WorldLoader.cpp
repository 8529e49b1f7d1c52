#include "iso/world/WorldLoader.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "foundation/Log.h"
#include "iso/PlaceModel.h"
#include "model/Model.h"
#include "model/player/PlayerLoader.h"
#include "services/PerformanceBITracking.h"
#include "shell/AuthenticationManager.h"
#include "shell/CommandCallManager.h"
#include "shell/QOrvMonetizationModule.h"
#include "system/nativebridge/NativeBridge.h"

namespace mirel::iso {

using model::Model;
using nativebridge::NativeBridge;
using shell::playerCommand;

void WorldLoader::visitWorld() {
    playerCommand("player.content.get")->onSuccess(this, &WorldLoader::onContentVersion).call();
}

void WorldLoader::onContentVersion(const shell::Reply& reply) {
    const Value& version = reply.result;
    const Value fields = Value::list({version["appCode"], "1", version["manifestVersion"],
                                      version["environment"], version["patches"].toText()});
    Model::instance().once(Model::COMPLETE, this, &WorldLoader::onContentLoaded);
    Model::instance().setGameCodeAndAppIDAndVersionAndEnvAndDataPaths(fields.toText());
}

void WorldLoader::onContentLoaded() {
    shell::QOrvMonetizationModule::instance().syncQOrvAndMonetization({this, &WorldLoader::loadPlayer});
    NativeBridge::instance().getUATrackingManager().sendUATrackingCommand(
        shell::AuthenticationManager::instance().newUser());
    Model::instance().performance().start({0.5, 1, 2, 4, 8, 16});
}

void WorldLoader::loadPlayer() {
    vexlin::ServerCommunicationManager::instance().playerLoader().loadPlayerData(
        {this, &WorldLoader::onPlayerLoaded});
}

void WorldLoader::onPlayerLoaded() {
    _playerLoaded = true;
    dispatchEvent(PLAYER_LOADED);

    if (auto* notifications = NativeBridge::instance().getNotificationsManager())
        notifications->restore();
    auto& places = Model::instance().placeModel();
    places.initCurrentPlace();
    visitPlace(places.currentPlace());
}

void WorldLoader::visitPlace(const std::string& placeId) {
    Log::info("WorldLoader.visitPlace: " + placeId);
}

void WorldLoader::addPatches(const Strings& patches) {
    playerCommand("test.player.content.patch.add")->param("patches", join(patches, ",")).call();
}

void WorldLoader::removeAllPatches() {
    playerCommand("test.player.content.reset")->call();
}

} // namespace mirel::iso
