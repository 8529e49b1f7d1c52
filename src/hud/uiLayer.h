#pragma once

#include "platform/display/Sprite.h"

namespace mirel::shell {
class BootStrapper;
class IGameLogic;
} // namespace mirel::shell

namespace mirel::hud {

class InitVD;

/// The root of the display. Once it is on the stage and the configuration is in, it wires the engine to the
/// game, shows the engine and logs the player in.
class uiLayer : public display::Sprite {
protected:
    void onCreated() override;
    virtual void init();

private:
    void onAddedToStage();
    void mirrorLog();
    void onUncaughtError(const std::string& message);
    void setUpAlerts();
    void checkLogin();
    void loadCredentials();

    std::shared_ptr<InitVD> _initVD;
    std::shared_ptr<shell::BootStrapper> _bootStrapper;
    std::shared_ptr<shell::IGameLogic> _gameLogic;
};

} // namespace mirel::hud
