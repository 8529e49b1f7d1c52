#pragma once

#include "base/Geometry.h"
#include "base/Instances.h"
#include "base/Text.h"

namespace mirel::game {

class QuestDiscoveryType;
class RevealMask;

/// Reveals ground: writes the map's reveal mask, and tells all who depend on it which tiles have changed.
class ExplorationManager : public Singleton<ExplorationManager> {
public:
    /// The values of the reveal mask. The directions say where a covered tile lies from revealed ground.
    enum Tile : int {
        TILE_COVERED,
        TILE_REVEALED,
        TILE_UP,
        TILE_RIGHT,
        TILE_DOWN,
        TILE_LEFT,
        TILE_DOUBLE_UP,
        TILE_DOUBLE_RIGHT,
        TILE_DOUBLE_DOWN,
        TILE_DOUBLE_LEFT,
    };

    /// Explores the cell of that tile, if the player can pay for it.
    void doPathDiscovery(int x, int y);
    /// The first explorable tile on the line from the avatar to that tile, else the tile itself.
    Point getExplorePoint(int x, int y) const;

    /// Brings `tilesRevealed` into the mask of a map that has just been set.
    void mergeExploredTilesToMap();
    void processEdgeTiles();
    /// Marks the two rings of covered tiles around a revealed one.
    static void checkTileEdges(int x, int y, std::vector<int>& mask, int width, int height);
    /// Null while there is no map.
    std::vector<int>* getRevealedMap() const;

    /// Where the avatar is going to explore; (-1, -1) for nowhere. The first point stays until it is cleared.
    Point getPendingExplorePoint() const { return _pendingExplorePoint; }
    void setPendingExplorePoint(int x, int y);
    void clearPendingExplorePoint() { _pendingExplorePoint = NOWHERE; }

    /// The tutorial can restrict exploring to the cell of one tile. The defaults lift that.
    void setForceExplorationSelection(int x = -1, int y = -1);
    bool isValidExplorationPoint(int x, int y) const;
    /// Of a cell's picture, in pixels; 0 before the grid is first shown.
    double getStampWidth() const;

    /// The saved reveal map until it is merged: Base64 of one bit a tile, the highest bit first.
    std::string tilesRevealed;
    /// The discovery that exploring counts towards, and the clicks so far.
    std::string questExploration;
    int questExplorationProgress = 0;
    Strings questDiscoveriesFound;

private:
    static constexpr Point NOWHERE{-1, -1};

    void stampReveal(const RevealMask& mask, int x, int y, const QuestDiscoveryType& discovery);

    Point _pendingExplorePoint = NOWHERE;
};

} // namespace mirel::game
