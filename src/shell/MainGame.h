#pragma once

namespace mirel::display {
class DisplayObjectContainer;
}

namespace mirel::shell {

/// What takes over once the player is logged in.
class IGameLogic {
public:
    virtual ~IGameLogic() = default;
    virtual void init(display::DisplayObjectContainer& mainContainer) = 0;
};

/// Starts the game proper, and with it the loading of the player's world.
class MainGame : public IGameLogic {
public:
    void init(display::DisplayObjectContainer& mainContainer) override;
};

} // namespace mirel::shell
