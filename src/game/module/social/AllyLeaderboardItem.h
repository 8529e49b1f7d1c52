#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace mirel::display {
class BitmapData;
}

namespace mirel::game {

/// One friend's best score in a hidden-object scene.
struct AllyLeaderboardItem {
    AllyLeaderboardItem(std::string name, std::string scalar_uid, std::int32_t value)
        : name(std::move(name)), scalar_uid(std::move(scalar_uid)), value(value) {}

    std::string name;
    /// Empty for a friend without a picture.
    std::string picUrl;
    /// The friend's picture once loaded; the leaderboard lines show names and scores only, so nothing
    /// loads it yet.
    std::shared_ptr<display::BitmapData> pic_bmp;
    /// The uid of the scene.
    std::string scalar_uid;
    /// The score.
    std::int32_t value = 0;

    bool operator==(const AllyLeaderboardItem&) const = default;
};

} // namespace mirel::game
