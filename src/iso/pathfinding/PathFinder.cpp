/*
 * Holds the walkable tiles as a rimmed grid of cells and answers questions about open tiles and
 * routes. The grid must be built before tiles are opened, and both steps discard the region labels
 * that depend on it. A route request first tries a straight line, then a search that jumps from
 * turning point to turning point, with the open list choosing the next cell. The search leaves a
 * parent in each cell it lands on, and the route is read back from those. Route requests share
 * this scratch state, so two of them must not run at the same time.
 */
#include "iso/pathfinding/PathFinder.h"

#include "foundation/Log.h"

#include <cmath>

namespace mirel::iso {
namespace {

constexpr int MAX_EXPANSIONS = 100'000;

/// Costs wrap at ten bits: a route of 1024 steps or more is still found, but may not be the shortest.
constexpr int COST_MASK = 1023;

int signOf(long long number) {
    return (number > 0) - (number < 0);
}

// The fraction in tenths, without its sign: 3.5 gives 5.
int tenthsOf(double coordinate) {
    return toInt(std::abs((std::trunc(coordinate) - coordinate) * 10));
}

} // namespace

void PathFinder::buildNodes(int mapWidth, int mapHeight) {
    if (std::min(mapWidth, mapHeight) < 0 || std::max(mapWidth, mapHeight) > MAX_SIDE)
        throw std::invalid_argument("a path grid has at most 1024 tiles a side");

    _mapWidth = mapWidth;
    _mapHeight = mapHeight;
    // Two extra columns and rows form the rim. A map of 3 by 2 has a stride of 5 and 20 cells, and
    // its tile (0, 0) is cell 6.
    _ground.assign(stride() * (mapHeight + 2), OUTSIDE);
    for (int row = 0; row < mapHeight; ++row)
        std::fill_n(_ground.begin() + cellAt(0, row), mapWidth, BLOCKED);
    _visits.assign(_ground.size(), {});
    _regions.clear();
}

void PathFinder::createNewPathNode(int tileIndex, bool isWalkable) {
    if (tileIndex < 0 || tileIndex >= _mapWidth * _mapHeight)
        throw std::logic_error("Pathfinder.createNewPathNode() _pathNode is not correctly set up, buildNodes "
                               "was probably not called.");
    updateTileWalkable(tileIndex, isWalkable);
}

void PathFinder::updateTileWalkable(int tileIndex, bool walkable) {
    // On an empty grid the product is 0, so every index returns here, before the division by the
    // width below.
    if (tileIndex < 0 || tileIndex >= _mapWidth * _mapHeight)
        return;
    _ground[cellAt(tileIndex % _mapWidth, tileIndex / _mapWidth)] = walkable ? OPEN : BLOCKED;
    // A single tile can join two regions or split one, so all labels are dropped until a search
    // fails again.
    _regions.clear();
}

bool PathFinder::isTileInBounds(int column, int row) const {
    return column >= 0 && column < _mapWidth && row >= 0 && row < _mapHeight;
}

std::vector<PathNode> PathFinder::getOpenTilesInRange(int startColumn, int startRow, int endColumn,
                                                      int endRow) const {
    std::vector<PathNode> tiles;
    // Clamping the corners keeps the scan on the grid; a range wholly outside runs no loop and
    // gives an empty list.
    for (int row = std::max(startRow, 0); row <= std::min(endRow, _mapHeight - 1); ++row) {
        for (int column = std::max(startColumn, 0); column <= std::min(endColumn, _mapWidth - 1); ++column) {
            if (isOpen(cellAt(column, row)))
                tiles.push_back({column, row});
        }
    }
    return tiles;
}

/// The footprint widened by a tile on every side, scanned backwards from its last corner.
std::vector<PathNode> PathFinder::tilesAround(int column, int row, int width, int height,
                                              bool onlyOpen) const {
    std::vector<PathNode> tiles;
    if (!isTileInBounds(column, row))
        return tiles;
    // With column 5 and a width of 2, x runs from 6 down to 3: the footprint is 4 to 5, with one
    // tile more on either side.
    for (int y = std::min(row + 1, _mapHeight - 1); y >= 0 && row - y <= height; --y) {
        for (int x = std::min(column + 1, _mapWidth - 1); x >= 0 && column - x <= width; --x) {
            // Only the given last tile is always left out. Other tiles of the footprint are listed
            // too if they are open, or in any case when onlyOpen is false.
            if ((x != column || y != row) && (!onlyOpen || isOpen(cellAt(x, y))))
                tiles.push_back({x, y});
        }
    }
    return tiles;
}

std::optional<Point> PathFinder::getNearestTile(int column, int row, int width, int height, int currentColumn,
                                                int currentRow, bool searchOnlyForWalkable) const {
    // One coordinate other than -1 is enough to switch to the facing neighbour, and then the size
    // and the walkable flag play no part.
    if (currentColumn != -1 || currentRow != -1)
        return neighbourFacing(column, row, currentColumn, currentRow);
    const auto tiles = tilesAround(column, row, width, height, searchOnlyForWalkable);
    return tiles.empty() ? std::nullopt : std::optional(tiles.front().tile());
}

std::optional<Point> PathFinder::neighbourFacing(int column, int row, int towardsColumn,
                                                 int towardsRow) const {
    // Widened to long long before subtracting, so that far apart values cannot overflow.
    const int dx = signOf(0LL + towardsColumn - column);
    const int dy = signOf(0LL + towardsRow - row);
    const auto isOpenAt = [&](Point tile) { return isTileOpen(toInt(tile.x), toInt(tile.y)); };
    const Point centre(column, row);
    // If both tiles are the same, the offset is zero and this tests the centre itself.
    if (isOpenAt(centre + Point(dx, dy)))
        return centre + Point(dx, dy);

    // Line by line from the facing side to the far one.
    const Point outer = dy != 0 ? Point(0, dy) : Point(dx, 0);
    // For a current tile to the right, outer is (1, 0) and inner (0, -1), so the tiles tried first
    // are (1, -1), (1, 0) and (1, 1) from the centre.
    const Point inner = dy != 0 ? Point(dx != 0 ? dx : -1, 0) : Point(0, -1);
    for (const int line : {1, 0, -1}) {
        for (const int place : {1, 0, -1}) {
            const Point tile = centre + outer * line + inner * place;
            if (tile != centre && isOpenAt(tile))
                return tile;
        }
    }
    return std::nullopt;
}

std::optional<Path> PathFinder::getPathNearestTile(int column, int row, int width, int height,
                                                   int currentColumn, int currentRow) {
    auto candidates = tilesAround(column, row, width, height, true);
    // The list starts at the bottom, so it is turned round for someone who comes from above. With
    // the first candidate in row 11 and a height of 2, that holds for a current row of 10 or less.
    if (!candidates.empty() && candidates.front().row - height / 2 >= currentRow)
        std::ranges::reverse(candidates);
    for (const PathNode& candidate : candidates) {
        // An empty path also counts as found: the current tile is then itself a candidate. After
        // one failed search the region labels let further candidates in other regions fail at
        // once.
        if (auto path = getPath(currentColumn, currentRow, candidate.column, candidate.row))
            return path;
    }
    return std::nullopt;
}

std::optional<Path> PathFinder::getPath(double startColumn, double startRow, double endColumn, double endRow,
                                        bool forcePath) {
    const PathNode start{toInt(startColumn), toInt(startRow)};
    const PathNode end{toInt(endColumn), toInt(endRow), tenthsOf(endColumn), tenthsOf(endRow)};
    if (!isTileInBounds(start.column, start.row) || !isTileInBounds(end.column, end.row))
        return std::nullopt;

    _start = cellAt(start.column, start.row);
    _end = cellAt(end.column, end.row);
    // The path runs backwards: the end comes first, then the turns towards the start, and the
    // start itself is left out.
    Path path = _start == _end ? Path() : Path{end};
    if (isOpen(_end) && isEndVisible())
        return path;
    // A blocked end is not searched for, as no jump can land on it.
    if (isOpen(_end) && search()) {
        for (Cell turn = _visits[_end].parent; turn != _start; turn = _visits[turn].parent)
            path.push_back(nodeOf(turn));
        return path;
    }

    // Here the path still holds at most the end. A start that is blocked or has no open neighbour
    // gets it even unforced.
    const bool stuck = isBlocked(_start) || !getNearestTile(start.column, start.row);
    return forcePath || stuck ? std::optional(path) : std::nullopt;
}

/// Samples one tile for each step along the longer axis, so the line may clip the corner of a blocked tile.
bool PathFinder::isEndVisible() const {
    const PathNode start = nodeOf(_start);
    const Point line = nodeOf(_end).tile() - start.tile();
    // A vertical line divides by zero, which gives an infinite slope; step / slope is then 0 and
    // the column stays put.
    const double slope = line.y / line.x;
    const bool flat = std::abs(line.x) > std::abs(line.y);
    const int length = toInt(flat ? line.x : line.y);
    // The length keeps its sign, so the loop also runs backwards. From (2, 3) to (6, 5) the slope
    // is 0.5, and step 2 looks at (4, 4). The end is not sampled, since getPath has tested it.
    for (int step = 0; step != length; step += signOf(length)) {
        const int column = flat ? start.column + step : toInt(start.column + step / slope);
        const int row = flat ? toInt(start.row + step * slope) : start.row + step;
        if (isBlocked(cellAt(column, row)))
            return false;
    }
    return true;
}

bool PathFinder::search() {
    // Regions also join tiles that touch only at a corner, so different labels prove that there is
    // no route, while equal ones promise nothing. A blocked start has no label, yet a search can
    // leave it, so it is not judged here.
    if (!_regions.empty() && isOpen(_start) && _regions[_start] != _regions[_end])
        return false;

    // A new number makes the visits of earlier searches count as unknown, without clearing the
    // whole grid.
    _visits[_start] = {++_search};
    _openList.clear();
    _openList.insert(_start, 0);
    for (int count = 0; count < MAX_EXPANSIONS && _openList.numItems() > 0; ++count) {
        const Cell cell = _openList.removeFirst();
        // Tested when the cell is taken out, not when it is found, because a cheaper way to the
        // end may turn up in between.
        if (cell == _end)
            return true;
        _visits[cell].closed = true;
        expand(cell);
    }
    if (_regions.empty())
        labelRegions();
    return false;
}

/// Follows the directions that a shortest route through `cell` can take.
void PathFinder::expand(Cell cell) {
    if (cell == _start) {
        // The start has no direction of travel, so all eight are tried, without the corner checks
        // made further on. The order matters, as it influences how ties between routes fall.
        for (const int down : {stride(), 0, -stride()}) {
            for (const int across : {1, 0, -1}) {
                if (across != 0 || down != 0)
                    follow(cell, across, down);
            }
        }
        return;
    }

    // The parent may lie many tiles back; the signs alone give the direction in which the jump
    // arrived.
    const Point travel = nodeOf(cell).tile() - nodeOf(_visits[cell].parent).tile();
    const int across = signOf(toInt(travel.x));
    const int down = signOf(toInt(travel.y)) * stride();
    const bool acrossOpen = across != 0 && isOpen(cell + across);
    const bool downOpen = down != 0 && isOpen(cell + down);
    const auto followIf = [&](bool condition, int nextAcross, int nextDown) {
        if (condition)
            follow(cell, nextAcross, nextDown);
    };

    followIf(acrossOpen, across, 0);
    followIf(downOpen, 0, down);
    if (across != 0 && down != 0) {
        // One open side is enough to go on diagonally; with both closed the step would squeeze
        // between two corners.
        followIf(acrossOpen || downOpen, across, down);
        // A blocked tile beside the way hides the one past it from routes that bypass this cell,
        // so the turn around it has to be followed from here.
        followIf(downOpen && isBlocked(cell - across), -across, down);
        followIf(acrossOpen && isBlocked(cell - down), across, -down);
        return;
    }
    for (const int side : {-1, 1}) {
        followIf(downOpen && isBlocked(cell + side), side, down);
        followIf(acrossOpen && isBlocked(cell + side * stride()), across, side * stride());
    }
}

/// Jumps in one direction, and notes the way to where the jump ends.
void PathFinder::follow(Cell from, int across, int down) {
    const Cell next = from + across + down;
    const Cell landing = across != 0 && down != 0
                             ? jumpDiagonally(next, across, down)
                             : jumpStraight(next, across + down, across != 0 ? stride() : 1);
    // NONE is cell 0, a corner of the rim, so it can never be a real landing.
    if (landing == NONE)
        return;

    Visit& visit = _visits[landing];
    const bool known = visit.search == _search;
    // Jumps run straight or diagonally, so the distance is exactly the number of steps taken.
    const int cost = _visits[from].cost + distance(from, landing);
    // Closed cells are final, and at equal cost the parent found first stays.
    if (known && (visit.closed || cost >= visit.cost))
        return;

    // A cost of 1030 is stored as 6.
    visit = {_search, from, cost & COST_MASK};
    const int estimate = (cost + distance(landing, _end)) & COST_MASK;
    // A cell that is known and not closed is still in the open list, so it is moved there instead
    // of being entered twice.
    if (known)
        _openList.resort(landing, estimate);
    else
        _openList.insert(landing, estimate);
}

PathFinder::Cell PathFinder::jumpStraight(Cell cell, int step, int side) const {
    for (; isOpen(cell); cell += step) {
        // The rim is outside, not blocked, so walking along the edge of the map forces no stops.
        if (cell == _end || isForced(cell - side, step) || isForced(cell + side, step))
            return cell;
    }
    return NONE;
}

PathFinder::Cell PathFinder::jumpDiagonally(Cell cell, int across, int down) const {
    for (; isOpen(cell); cell += across + down) {
        // The cell is also a stop if a straight jump from it, down or across, would find
        // something; otherwise that turn would be missed.
        if (cell == _end || isForced(cell - across, down) || isForced(cell - down, across) ||
            jumpStraight(cell + down, down, 1) != NONE ||
            jumpStraight(cell + across, across, stride()) != NONE)
            return cell;
        // Checked after the stop test: the cell may be a landing itself, but the jump must not go
        // on between two closed sides.
        if (!isOpen(cell + down) && !isOpen(cell + across))
            break;
    }
    return NONE;
}

int PathFinder::distance(Cell from, Cell to) const {
    const PathNode a = nodeOf(from);
    const PathNode b = nodeOf(to);
    // The longer axis decides because a diagonal step covers both: (2, 3) to (6, 5) is 4. Walls
    // only lengthen a route, so the estimate never exceeds the real number of steps.
    return std::max(std::abs(a.column - b.column), std::abs(a.row - b.row));
}

void PathFinder::labelRegions() {
    _regions.assign(_ground.size(), NONE);
    std::vector<Cell> frontier;
    const auto reach = [&](Cell cell, Cell region) {
        if (isOpen(cell) && _regions[cell] == NONE) {
            // Labelled before it is queued, so a cell enters the frontier only once.
            _regions[cell] = region;
            frontier.push_back(cell);
        }
    };
    for (Cell seed = 0; seed < std::ssize(_ground); ++seed) {
        // The seed's own number serves as label. Cell 0 is on the rim and never open, so no region
        // is labelled NONE.
        reach(seed, seed);
        while (!frontier.empty()) {
            const Cell cell = frontier.back();
            frontier.pop_back();
            // Added and subtracted, these four steps reach all eight neighbours. Only open cells
            // are expanded, and the rim keeps their neighbours inside the vector.
            for (const int step : {1, stride() - 1, stride(), stride() + 1}) {
                reach(cell + step, seed);
                reach(cell - step, seed);
            }
        }
    }
}

std::string PathFinder::print() const {
    const std::string edge = join(Strings(_mapWidth, "─"), "");
    std::string picture = "┌" + edge + "┐";
    for (int row = 0; row < _mapHeight; ++row) {
        picture += "\n│";
        // Open tiles are drawn as 1 and blocked ones as 0; the rim is not drawn.
        for (int column = 0; column < _mapWidth; ++column)
            picture += isTileOpen(column, row) ? '1' : '0';
        picture += "│";
    }
    picture += "\n└" + edge + "┘";
    Log::debug(picture);
    return picture;
}

} // namespace mirel::iso
