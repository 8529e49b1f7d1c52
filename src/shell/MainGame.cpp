/*
 * Gives the engine the loading movie, the stage and its size, then sets the model's zero time and
 * asks the server for the player's world, so these settings are in place before the world is
 * requested.
 */
#include "shell/MainGame.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "engine/Command.h"
#include "engine/Network.h"
#include "foundation/Properties.h"
#include "iso/world/WorldLoader.h"
#include "model/Model.h"
#include "platform/display/Stage.h"
#include "services/LoadBITracking.h"
#include "system/nativebridge/NativeBridge.h"
#include "system/ui/UIRegistry.h"

namespace mirel::shell {

void MainGame::init(display::DisplayObjectContainer& mainContainer) {
    services::LoadBITracking::trackDataLoadingStart("loadGame");
    Properties::instance().useCompressedAtlases = true;
    Properties::instance().useSound = true;

    // The stage is dereferenced at once, so `mainContainer` must already be on it.
    display::Stage& stage = *mainContainer.stage();
    engine::Network::instance().params.MOVIE_LOADER.set("loading_screen.movie");
    engine::Command::instance().setSize(stage.stageWidth(), stage.stageHeight());
    ui::UIRegistry::instance().hooks().setStage(stage);

    auto& server = vexlin::ServerCommunicationManager::instance();
    model::Model::instance().isLocalDev = false;
    // Counted from the server's clock, not the device's, so a wrongly set device does not shift
    // it.
    model::Model::instance().setZeroTime(server.context().serverTimeManager().curServerTime());
    server.worldLoader().visitWorld();

    nativebridge::NativeBridge::instance().getBurstlyManager().init("testBanner", "testInterstitial",
                                                                    "testButton");
}

} // namespace mirel::shell
