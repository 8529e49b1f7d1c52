/*
 * Measures shortest routes on a square grid with a plain A*, and can lay the same grid into the
 * path finder so that both answer for the same ground. Tiles are numbered row by row, y * side +
 * x, and `open` has an entry for each.
 */
#pragma once

#include "iso/pathfinding/PathFinder.h"

#include <climits>
#include <queue>

namespace mirel {

/// A textbook A* over a square grid, with the path finder's rules for corners: what it is checked and timed
/// against.
struct PlainSearch {
    int side;
    std::vector<char> open;

    void copyToPathFinder() const {
        iso::PathFinder::instance().buildNodes(side, side);
        for (int tile = 0; tile < side * side; ++tile)
            iso::PathFinder::instance().createNewPathNode(tile, open[tile]);
    }

    bool isOpen(int x, int y) const { return x >= 0 && x < side && y >= 0 && y < side && open[y * side + x]; }
    int distance(int a, int b) const {
        // A diagonal step costs 1 like a straight one, so (0, 0) to (3, 5) is 5. This never
        // exceeds the true length, which is why steps() may answer as soon as it takes the end
        // from the queue.
        return std::max(std::abs(a % side - b % side), std::abs(a / side - b / side));
    }

    /// The length of the shortest route, or -1.
    int steps(int start, int end) const {
        std::vector<int> costs(open.size(), INT_MAX);
        std::priority_queue<std::pair<int, int>, std::vector<std::pair<int, int>>, std::greater<>> frontier;
        costs[start] = 0;
        for (frontier.emplace(distance(start, end), start); !frontier.empty();) {
            const auto [estimate, tile] = frontier.top();
            frontier.pop();
            if (tile == end)
                return costs[end];
            // A tile reached again more cheaply leaves its older, dearer entry in the queue; that
            // one is passed over here.
            if (estimate > costs[tile] + distance(tile, end))
                continue;
            for (int direction = 0; direction < 9; ++direction) {
                const int x = tile % side + direction % 3 - 1;
                const int y = tile / side + direction / 3 - 1;
                // A diagonal between two shut tiles is refused, except from the start. On a
                // straight step one of the two is the present tile itself, which is open.
                const bool squeezed = tile != start && !isOpen(x, tile / side) && !isOpen(tile % side, y);
                if (isOpen(x, y) && !squeezed && costs[tile] + 1 < costs[y * side + x]) {
                    costs[y * side + x] = costs[tile] + 1;
                    frontier.emplace(costs[tile] + 1 + distance(y * side + x, end), y * side + x);
                }
            }
        }
        return -1;
    }
};

} // namespace mirel
