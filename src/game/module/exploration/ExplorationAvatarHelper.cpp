/*
 * Looks up the avatar's walk to an explore cell, tests the cell's ground, and commits the avatar
 * to it. Finding a walk changes nothing; `sendAvatarToExplore` is what marks the cell and sets the
 * avatar's state.
 */
#include "game/module/exploration/ExplorationAvatarHelper.h"

#include "game/module/avatar/AvatarObject.h"
#include "game/module/exploration/ExplorationManager.h"
#include "game/module/exploration/RevealMask.h"
#include "iso/pathfinding/PathFinder.h"
#include "iso/world/ExploreGrid.h"

namespace mirel::game {

using iso::ExploreGrid;

std::optional<iso::Path> ExplorationAvatarHelper::checkGridTilePoint(int x, int y, int avatarX,
                                                                     int avatarY) const {
    const TilePoint cell = exploreCellOrigin(x, y);
    const int size = exploreCellSize();
    // The goal is given by the cell's tile with the highest x and y, along with the cell's size: a
    // cell of 5 from (10, 20) passes (14, 24).
    return iso::PathFinder::instance().getPathNearestTile(cell.x + size - 1, cell.y + size - 1, size, size,
                                                          avatarX, avatarY);
}

void ExplorationAvatarHelper::sendAvatarToExplore(AvatarObject& avatar, int x, int y) {
    ExploreGrid::instance().setSelectionQuad(x, y);
    ExplorationManager::instance().setPendingExplorePoint(x, y);
    avatar.setAvatarState(AvatarObject::STATE_GOING_TO_WORK);
}

bool ExplorationAvatarHelper::checkIfGridHasEdgeTile(int x, int y) const {
    // One tile in either style is enough.
    return anyTileOfCell(x, y, [](int column, int row) {
        const int style = tileStyleAt(column, row);
        return style == ExploreGrid::EXPLORABLE_TILE_STYLE_ID ||
               style == ExploreGrid::ALT_EXPLORABLE_TILE_STYLE_ID;
    });
}

} // namespace mirel::game
