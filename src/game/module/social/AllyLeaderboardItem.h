#pragma once

#include <cstdint>
#include <string>

namespace mirel::game {

/// One friend's best score in a hidden-object scene.
struct AllyLeaderboardItem {
    std::string label;
    std::string sceneUid;
    std::int32_t score = 0;
    /// Empty for a friend without a picture.
    std::string picUrl;

    bool operator==(const AllyLeaderboardItem&) const = default;
};

} // namespace mirel::game
