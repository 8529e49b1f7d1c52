/*
 * Brings the game up from the root of the display. Control passes from the stage event to the
 * configuration, then through init and the login check to the credentials, and ends when the game
 * logic is given this layer. Errors that nobody caught come back here and desync the session.
 */
#include "hud/uiLayer.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "engine/Command.h"
#include "engine/display/LayerManager.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "game/module/minigame/HogUnlockManager.h"
#include "hud/InitVD.h"
#include "hud/LoginPage.h"
#include "platform/FrameLoop.h"
#include "shell/AlertModule.h"
#include "shell/AuthenticationManager.h"
#include "shell/BootStrapper.h"
#include "shell/MainGame.h"
#include "system/ui/ErrorPopup.h"

#include <fmt/format.h>

namespace mirel::hud {

using shell::AuthenticationManager;
using shell::Properties;

void uiLayer::onCreated() {
    once(display::DisplayEvent::ADDED_TO_STAGE, this, &uiLayer::onAddedToStage);
}

void uiLayer::onAddedToStage() {
    // The configuration may be there already or still be on its way; both branches lead to the
    // same init.
    if (Properties::instance().appConfig().isNull())
        Properties::instance().setAppConfigCallback({this, &uiLayer::init});
    else
        init();
}

void uiLayer::init() {
    // A late configuration can find the layer off the stage, and then nothing is set up.
    if (!stage())
        return;

    _initVD = create<InitVD>();
    _bootStrapper = create<shell::BootStrapper>();
    if (Properties::instance().setting("manifest_environment") != "prod")
        Log::events().addEventListener(Event::CHANGE, this, &uiLayer::mirrorLog);
    platform::FrameLoop::instance().setUncaughtErrorHandler({this, &uiLayer::onUncaughtError});
    // This must exist before checkLogin, because the credentials callback that starts there
    // dereferences it.
    _gameLogic = create<shell::MainGame>();
    setUpAlerts();
    checkLogin();
    game::HogUnlockManager::instance();
}

void uiLayer::mirrorLog() {
    fmt::print("{}\n", Log::getLastLog()->toString());
}

void uiLayer::onUncaughtError(const std::string& message) {
    Log::error("Uncaught error: " + message);
    // An error that returns with every frame must not queue a popup each time.
    auto& context = vexlin::ServerCommunicationManager::instance().context();
    if (context.isDesynced())
        return;
    // The context is marked before the popup opens, so a further error raised meanwhile stops at
    // the check above and is only logged.
    context.desync(fmt::format("Desync because of uncaught error event ({}).", message));
    ui::ErrorPopup::showDesync();
}

void uiLayer::setUpAlerts() {
    addChild(engine::Command::instance());
    shell::AlertModule::instance().setup();
}

void uiLayer::checkLogin() {
    const Callback<> asNewUser{this, [] { AuthenticationManager::instance().setNewUser(true); }};
    if (Properties::instance().flag("enableLoginPage")) {
        // The loading layer gives way to the login page, and loadCredentials puts it back once the
        // page calls that.
        engine::LayerManager::instance().showLoadingLayer(false);
        addNew<LoginPage>(asNewUser, Callback<>(this, &uiLayer::loadCredentials));
        return;
    }

    // Without a login page, an empty user id is what marks a new user, and it does so before the
    // credentials are requested.
    if (AuthenticationManager::instance().userId().empty())
        asNewUser();
    loadCredentials();
}

void uiLayer::loadCredentials() {
    engine::LayerManager::instance().showLoadingLayer(true);
    AuthenticationManager::instance().loadOrReloadCreds({this, [this] { _gameLogic->init(*this); }});
}

} // namespace mirel::hud
