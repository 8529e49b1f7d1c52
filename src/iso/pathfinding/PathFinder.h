#pragma once

#include "base/Instances.h"
#include "iso/pathfinding/BinaryHeap.h"
#include "iso/pathfinding/PathNode.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mirel::iso {

/// Knows which tiles of the place can be walked on, and finds routes over them by jump point search.
///
/// A diagonal step costs the same as a straight one. It may pass one blocked corner, but never squeezes
/// between two, except as the first step of a route.
class PathFinder : public Singleton<PathFinder> {
public:
    static constexpr int MAX_SIDE = 1024;

    /// Starts a grid in which every tile is blocked. Throws for a side above `MAX_SIDE`.
    void buildNodes(int mapWidth, int mapHeight);
    void deleteNodes() { buildNodes(0, 0); }

    /// A tile's index is row * width + column. For one outside the grid the first throws, the second does
    /// nothing.
    void createNewPathNode(int tileIndex, bool isWalkable);
    void updateTileWalkable(int tileIndex, bool walkable);

    bool isTileInBounds(int column, int row) const;
    bool isTileOpen(int column, int row) const {
        return isTileInBounds(column, row) && isOpen(cellAt(column, row));
    }
    static Point getTileXY(const PathNode& node) { return node.tile(); }

    /// Row by row; both corners are included, and may lie outside the grid.
    std::vector<PathNode> getOpenTilesInRange(int startColumn, int startRow, int endColumn, int endRow) const;

    /// The first open tile around a footprint of `width` by `height` whose last tile is the one given. With a
    /// current tile it is instead the open neighbour of that one tile that best faces the current one.
    std::optional<Point> getNearestTile(int column, int row, int width = 1, int height = 1,
                                        int currentColumn = -1, int currentRow = -1,
                                        bool searchOnlyForWalkable = true) const;

    /// A path from the current tile to the first tile around such a footprint that can be reached.
    std::optional<Path> getPathNearestTile(int column, int row, int width, int height, int currentColumn,
                                           int currentRow);

    /// Empty when start and end share a tile. An end that cannot be reached gives none, unless the path is
    /// forced or the start is stuck: then it leads straight there.
    std::optional<Path> getPath(double startColumn, double startRow, double endColumn, double endRow,
                                bool forcePath = false);

    /// Draws the grid as text, for the log too.
    std::string print() const;

private:
    /// The grid has a rim of outside cells, so that scans need no bounds checks. Directions are differences
    /// of cell numbers.
    enum Ground : std::uint8_t { OUTSIDE, BLOCKED, OPEN };
    using Cell = int;
    static constexpr Cell NONE = 0;

    /// What the search with that number knows about a cell.
    struct Visit {
        std::uint32_t search = 0;
        Cell parent = NONE;
        int cost = 0;
        bool closed = false;
    };

    friend class mirel::Factory;
    PathFinder() = default;

    int stride() const { return _mapWidth + 2; }
    Cell cellAt(int column, int row) const { return (row + 1) * stride() + column + 1; }
    PathNode nodeOf(Cell cell) const { return {cell % stride() - 1, cell / stride() - 1}; }
    bool isOpen(Cell cell) const { return _ground[cell] == OPEN; }
    bool isBlocked(Cell cell) const { return _ground[cell] == BLOCKED; }
    int distance(Cell from, Cell to) const;

    std::vector<PathNode> tilesAround(int column, int row, int width, int height, bool onlyOpen) const;
    std::optional<Point> neighbourFacing(int column, int row, int towardsColumn, int towardsRow) const;

    bool isEndVisible() const;
    bool search();
    void expand(Cell cell);
    void follow(Cell from, int across, int down);
    Cell jumpStraight(Cell cell, int step, int side) const;
    Cell jumpDiagonally(Cell cell, int across, int down) const;
    bool isForced(Cell beside, int step) const { return isBlocked(beside) && isOpen(beside + step); }
    void labelRegions();

    int _mapWidth = 0;
    int _mapHeight = 0;
    std::vector<Ground> _ground;

    /// Which cells hang together. Worked out when a search has failed, so that the next hopeless one costs
    /// nothing; empty while unknown.
    std::vector<int> _regions;

    std::vector<Visit> _visits;
    BinaryHeap _openList;
    std::uint32_t _search = 0;
    Cell _start = NONE;
    Cell _end = NONE;
};

} // namespace mirel::iso
