#pragma once

#include <string>

namespace mirel::game {

/// Fills the friends' leaderboard of a hidden-object scene from "sceneUid_highScore,allyId/score,...".
class HogLeaderboardCreator {
public:
    explicit HogLeaderboardCreator(const std::string& leaderboard);
};

} // namespace mirel::game
