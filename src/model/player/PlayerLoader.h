#pragma once

#include "base/Callback.h"
#include "base/Tracked.h"

#include <string_view>

namespace mirel::shell {
struct Reply;
}

namespace mirel::model {

/// Brings the player's state from the game server into the model, and sends the model's own commands.
class PlayerLoader : public Tracked {
public:
    /// `onLoaded` runs once the state is in, and before quests are tracked again.
    void loadPlayerData(Callback<> onLoaded = {});
    void userLevelUp();
    void setClientData(std::string_view key, std::string_view value);

private:
    void onPlayerLoaded(const shell::Reply& reply);

    Callback<> _onLoaded;
};

} // namespace mirel::model
