#pragma once

#include "base/Instances.h"
#include "iso/pathfinding/PathNode.h"

#include <optional>

namespace mirel::game {

class AvatarObject;

/// Gets the player's avatar to the cell that is to be explored. All positions are tiles.
class ExplorationAvatarHelper : public Singleton<ExplorationAvatarHelper> {
public:
    /// The walk to the cell of (x, y); none when it cannot be reached.
    std::optional<iso::Path> checkGridTilePoint(int x, int y, int avatarX, int avatarY) const;
    /// Marks the cell as the one to explore, and the avatar as busy.
    void sendAvatarToExplore(AvatarObject& avatar, int x, int y);
    /// Whether the cell has a tile in one of the styles of explorable ground.
    bool checkIfGridHasEdgeTile(int x, int y) const;
};

} // namespace mirel::game
