/*
 * Tests the path finder on small maps drawn as text, then compares it with a plain search on
 * random ones. A path lists its corners from the end back to the start and leaves out the start.
 * An empty path means that the goal is already reached, while nullopt means there is no way. The
 * finder is a singleton, so a test lays out its map before it asks.
 */
#include "platform/Random.h"
#include "support/GameTest.h"
#include "support/PlainSearch.h"

namespace mirel::iso {
namespace {

using platform::Random;

struct Paths : GameTest {
    // A dot is walkable and anything else is blocked. Rows must be equally long, as tile numbers
    // run on from row to row: in a map 6 wide, column 2 of row 2 is tile 14.
    void build(const Strings& rows) {
        const std::string tiles = join(rows, "");
        finder.buildNodes(rows[0].size(), rows.size());
        for (int tile = 0; tile < std::ssize(tiles); ++tile)
            finder.createNewPathNode(tile, tiles[tile] == '.');
    }

    PathFinder& finder = PathFinder::instance();
};

TEST_F(Paths, TurnAtCornersAndAimAtThePointAskedFor) {
    build({"......", "####..", "......", "...#.."});
    // The last two numbers of the goal are tenths of a tile, so (0.7, 2.5) becomes tile (0,2) with
    // 7 and 5.
    EXPECT_EQ(finder.getPath(0, 0, 0.7, 2.5), (Path{{0, 2, 7, 5}, {3, 2}, {4, 1}, {3, 0}}));
    EXPECT_EQ(finder.getPath(-0.5, 0, 5, 0), (Path{{5, 0, 0, 0}}));
    EXPECT_EQ(finder.getPath(1.2, 0, 1.8, 0), Path());
    EXPECT_EQ(finder.getPath(0, 0, 6, 0), std::nullopt);
}

TEST_F(Paths, SqueezeBetweenCornersOnlyAtTheStartAndLeadStraightOutWhenStuck) {
    build({"...#...", "###.###", "###...."});
    // The step from (2,0) to (3,1) passes between two blocked corners. It is allowed as the first
    // step only, so starting one tile further left fails, unless the last argument asks for a
    // straight line instead.
    EXPECT_EQ(finder.getPath(1, 0, 6, 2), std::nullopt);
    EXPECT_EQ(finder.getPath(2, 0, 6, 2), (Path{{6, 2, 0, 0}, {4, 2}, {3, 1}}));
    EXPECT_EQ(finder.getPath(1, 0, 6, 2, true), (Path{{6, 2, 0, 0}}));
    EXPECT_EQ(finder.getPath(0, 2, 6, 0), (Path{{6, 0, 0, 0}}));
}

TEST_F(Paths, FindTilesAroundAFootprintAndSeeAWallOpen) {
    build({"..#...", "..#.#.", "..#..."});
    EXPECT_EQ(finder.getNearestTile(4, 1), Point(5, 2));
    EXPECT_EQ(finder.getNearestTile(4, 1, 1, 1, 0, 1), Point(3, 1));
    // The range is cut to the map; tiles 0, 1, 3 and 5 of row 1 are open.
    EXPECT_EQ(finder.getOpenTilesInRange(-5, 1, 99, 1).size(), 4u);
    EXPECT_EQ(finder.getPathNearestTile(4, 1, 1, 1, 0, 0), std::nullopt);

    finder.updateTileWalkable(2 * 6 + 2, true);
    EXPECT_EQ(finder.getPathNearestTile(4, 1, 1, 1, 0, 0).value().front().tile(), Point(3, 0));
}

TEST_F(Paths, AreAsShortAsAPlainSearchFinds) {
    for (int round = 0; round < 60; ++round) {
        PlainSearch plain{20, std::vector<char>(400)};
        // The threshold climbs from 0.15 to 0.445 over the rounds, so the maps become ever more
        // crowded.
        std::ranges::generate(plain.open, [&] { return Random::next() > 0.15 + round * 0.005; });
        plain.copyToPathFinder();
        for (int query = 0; query < 20; ++query) {
            const int start = Random::below(400);
            const int end = Random::below(400);
            const auto path = finder.getPath(start % 20, start / 20, end % 20, end / 20);
            // A line of sight may cut corners that a search does not.
            if (!plain.open[start] || (path && path->size() == 1))
                continue;

            // Adds up the legs from the end backwards. The first node is the end itself and adds
            // 0, and the leg to the start is added in the comparison. Without a path both sides
            // are -1.
            int steps = path ? 0 : -1;
            int tile = end;
            for (const PathNode& node : path.value_or(Path()))
                steps += plain.distance(std::exchange(tile, node.row * 20 + node.column),
                                        node.row * 20 + node.column);
            EXPECT_EQ(path ? steps + plain.distance(tile, start) : -1, plain.steps(start, end)) << round;
        }
    }
}

} // namespace
} // namespace mirel::iso
