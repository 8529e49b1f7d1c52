#pragma once

#include "base/Instances.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace mirel::engine {
class GameObject;
}

namespace mirel::game {

/// Knows which tiles of the place are blocked, by their ground or by a visible object, and keeps the path
/// finder in step. A tile's index is x + y * width. Until the grid is built every tile blocks.
class BlockingTileManager : public Singleton<BlockingTileManager> {
public:
    void buildBlockingTiles();
    void clearBlockingTiles();
    /// The ground changed. The values come from a tag line, and may lie outside the map.
    void updateTile(std::uint32_t column, std::uint32_t row, std::uint32_t styleId);
    /// The object was added, removed, shown, hidden or moved.
    void objectUpdated(const engine::GameObject& object);

    bool isTileBlocking(int tileIndex) const;
    int getObjCountOnTile(int tileIndex) const;
    /// Draws the grid as text, with the tiles from (x1, y1) up to (x2, y2) marked.
    std::string traceMapCollision(int x1, int y1, int x2, int y2, bool traceOutput = true) const;

private:
    struct Tile {
        bool isOpenTerrain = false;
        int objectCount = 0;
    };
    /// Without its right and bottom edges.
    struct Area {
        int x1;
        int y1;
        int x2;
        int y2;
    };

    bool isOnGrid(int tileIndex) const { return tileIndex >= 0 && tileIndex < std::ssize(_tiles); }
    void cover(const Area& area, int change);
    void announce(int tileIndex) const;

    std::vector<Tile> _tiles;
    /// What each object has been counted on.
    std::unordered_map<const engine::GameObject*, Area> _covered;
    int _mapWidth = 0;
    int _mapHeight = 0;
};

} // namespace mirel::game
