#pragma once

#include <string>

namespace mirel::game {

/// Fills the friend leaderboard of a hidden-object scene.
// TODO: all of it.
class HogLeaderboardCreator {
public:
    explicit HogLeaderboardCreator(const std::string& /*leaderboard*/) {}
};

} // namespace mirel::game
