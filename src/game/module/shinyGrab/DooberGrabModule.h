#pragma once

#include "game/module/shinyGrab/DooberGrabController.h"
#include "system/ui/IModule.h"

namespace mirel::display {
class DisplayObjectContainer;
}

namespace mirel::game {

/// Decides whether a pickup counts for the shiny grab, and gives the game its levels.
class DooberGrabManager : public Singleton<DooberGrabManager> {
public:
    void attainDoober();
    static void sendWinToServer(const std::string& levelUid);

    DooberGrabView& getView() const { return *_view; }
    DooberGrabController& getController() { return _controller; }

private:
    friend class mirel::Factory;
    DooberGrabManager();

    bool activate();
    bool loadLevels();

    std::shared_ptr<DooberGrabView> _view;
    DooberGrabController _controller;
    bool _levelsReady = false;
    bool _gameActive = false;
};

/// The shiny grab: a race to pick reward drops up, each of which winds the clock up again.
class DooberGrabModule : public Tracked,
                         public ui::IModule,
                         public ui::IReposition,
                         public Singleton<DooberGrabModule> {
public:
    void setup() override;
    void reposition(int width, int height) override;

    /// Puts the bar on top of the parent's stage. The game runs without it too.
    void addRegisteredChildrenToContainer(const display::DisplayObjectContainer* parent);

    ShinyGrabCodec& shinyGrabCodec() { return _shinyGrabCodec; }

private:
    ShinyGrabCodec _shinyGrabCodec;
};

} // namespace mirel::game
