#pragma once

#include "base/Callback.h"
#include "base/Text.h"

namespace mirel {
class Value;
}

namespace mirel::game {

/// What the game server knows of other players, which the social networks do not: for each game account id,
/// `uid` (the id of their world), `worldName` (the world to open; absent where no game can open one) and
/// `level`.
class NeighborGameData {
public:
    static constexpr const char* ACTION = "player.neighbors.get";

    /// `onAnswer` gets the records by game account id, of the ids that the server knows. It never comes without
    /// a game server, and a server that cannot tell is logged and not answered.
    static void request(const Strings& gameAccountIds, Callback<void(const Value& byId)> onAnswer);
};

} // namespace mirel::game
