/*
 * Decides from the reveal mask which kind of cloud a tile can carry, and which way a cloud is
 * pushed. Nothing is stored between calls. A tile can pass as both lining and inner, so a caller
 * that wants one kind per tile has to ask in a fixed order.
 */
#include "game/module/fogofwar/FoWTileHelper.h"

#include "game/module/exploration/ExplorationManager.h"
#include "game/module/exploration/RevealMask.h"
#include "game/module/fogofwar/FoWType.h"

namespace mirel::game::FoWTileHelper {

namespace {

/// Samples the square of half-size `distance`: its corners, and every second tile within.
bool isNearOpenTile(const RevealMask& mask, int x, int y, int distance) {
    const auto isOpen = [&](int dx, int dy) {
        return mask.at(x + dx, y + dy) != ExplorationManager::TILE_COVERED;
    };
    if (isOpen(-distance, -distance) || isOpen(distance, -distance) || isOpen(-distance, distance) ||
        isOpen(distance, distance))
        return true;
    // For a distance of 3 both offsets take -2 and 0, which makes four samples besides the
    // corners.
    for (int dy = 1 - distance; dy < distance - 1; dy += 2)
        for (int dx = 1 - distance; dx < distance - 1; dx += 2)
            if (isOpen(dx, dy))
                return true;
    return false;
}

} // namespace

bool isRevealed(const RevealMask& mask, int x, int y) {
    return mask.at(x, y) == ExplorationManager::TILE_REVEALED;
}

bool isTileEdgeTile(const RevealMask& mask, int x, int y) {
    return mask.at(x, y) >= ExplorationManager::TILE_DOUBLE_UP;
}

bool isLiningTile(const FoWType& fog, const RevealMask& mask, int x, int y) {
    const int distance = fog.liningDistance;
    if (x < 0 || y < 0 || !mask.contains(x + distance, y + distance) || isRevealed(mask, x, y))
        return false;
    // One edge tile among the eight points at `liningDistance` is enough, and then the nearer
    // square decides: at a distance of 4, no sample of the square of half-size 3 may be open.
    for (const int dy : {-1, 0, 1})
        for (const int dx : {-1, 0, 1})
            if ((dx || dy) && isTileEdgeTile(mask, x + dx * distance, y + dy * distance))
                return !isNearOpenTile(mask, x, y, distance - 1);
    return false;
}

int isValidInnerTile(const FoWType& fog, const RevealMask& mask, int x, int y) {
    for (int layer = 0; layer < std::ssize(fog.innerFog); ++layer) {
        const int density = fog.innerFog[layer]->density;
        // The first layer whose density divides both coordinates decides alone. With densities 6
        // and 4, tile (12, 12) falls to layer 0 and (8, 4) to layer 1. A density of 0 is skipped
        // before it can divide.
        if (density != 0 && x % density == 0 && y % density == 0)
            return isNearOpenTile(mask, x, y, fog.innerDistance) ? -1 : layer;
    }
    return -1;
}

Point getFogOffset(const RevealMask& mask, int x, int y, Point cloudSize) {
    struct Direction {
        int dx;
        int dy;
        /// The opposite way, on the screen.
        Point away;
    };
    // A tie goes to the earlier one.
    static constexpr Direction DIRECTIONS[] = {
        {1, 0, {-1, -1}}, {0, 1, {1, -1}}, {0, -1, {-1, 1}}, {-1, 0, {1, 1}}};
    static constexpr int REACH = 20;

    // Looks only along the two tile axes, up to 19 tiles out. Revealed ground at (x + 3, y) shifts
    // a cloud of 80 by 40 by (-10, -5); with none in reach the shift is zero.
    for (int distance = 1; distance < REACH; ++distance)
        for (const auto& [dx, dy, away] : DIRECTIONS)
            if (isRevealed(mask, x + dx * distance, y + dy * distance))
                return {away.x * cloudSize.x / 8, away.y * cloudSize.y / 8};
    return {};
}

} // namespace mirel::game::FoWTileHelper
