/*
 * Checks how exploring opens the map in square cells of four by four tiles. A fixture walks east
 * from tile (80, 64), one cell at a time, and the tests read the reveal mask, the permitted clicks
 * and the objects found. Some tests start with changed game data, so that a price or a requirement
 * stands in the way.
 */
#include "game/module/exploration/ExplorationManager.h"
#include "game/module/exploration/MobileExploreModeManager.h"
#include "game/module/exploration/RevealMask.h"
#include "iso/VillageTest.h"

namespace mirel::game {
namespace {

// Around an open tile, the direct neighbours get 2 to 5 by side and the tiles two steps out get 6
// and up, while diagonal neighbours stay 0. The second call's outer ring also passes over (1, 0)
// and (0, 1), but the 3 and 4 of the first call's inner ring remain. What falls outside the 5 by 4
// mask is dropped.
TEST(TileEdges, MarksTwoRingsAndKeepsTheInnerOne) {
    // clang-format off
    std::vector<int> mask{1, 0, 0, 0, 0,
                          0, 0, 0, 0, 0,
                          0, 0, 1, 0, 0,
                          0, 0, 0, 0, 0};
    ExplorationManager::checkTileEdges(0, 0, mask, 5, 4);
    ExplorationManager::checkTileEdges(2, 2, mask, 5, 4);
    EXPECT_EQ(mask, (std::vector<int>{1, 3, 6, 6, 0,
                                      4, 0, 2, 0, 7,
                                      9, 5, 1, 3, 7,
                                      9, 0, 4, 0, 7}));
    // clang-format on
}

class ExplorationTest : public iso::VillageTest {
protected:
    /// Explores the `n`th cell along the village's east road.
    void exploreEast(int n) {
        // Row 65 and column 80 + 4n lie inside the cell, not on its corner at row 64, so any tile
        // of a cell must stand for the whole cell.
        exploration().doPathDiscovery(80 + 4 * n, 65);
        game.runFor(300ms);
    }

    static ExplorationManager& exploration() { return ExplorationManager::instance(); }
    // Only 1 means open; other values in the mask mark the edges around open ground.
    static bool isRevealed(int x, int y) { return RevealMask::current()->at(x, y) == 1; }
};

TEST_F(ExplorationTest, RevealsExactlyTheCellAndKeepsItAndTheProgressOverARestart) {
    start();
    EXPECT_TRUE(MobileExploreModeManager::instance().allowClick(83, 67));
    // Tile 84 belongs to the second cell, which may be clicked only once the first is open. The
    // same question gets the opposite answer after exploreEast(0).
    EXPECT_FALSE(MobileExploreModeManager::instance().allowClick(84, 67));
    EXPECT_EQ(exploration().getExplorePoint(100, 64), Point(80, 64));

    exploreEast(0);
    // What follows is read from a restarted game, so it holds only if the revealed tiles were
    // saved.
    restart();
    EXPECT_TRUE(isRevealed(80, 64) && isRevealed(83, 67));
    EXPECT_FALSE(isRevealed(84, 64) || isRevealed(80, 63) || isRevealed(80, 68));
    EXPECT_TRUE(MobileExploreModeManager::instance().allowClick(84, 67));

    exploreEast(1);
    ASSERT_TRUE(find("chest"));
    // The second cell covers 84 to 87 by 64 to 67, so the chest stands two tiles in from its
    // corner.
    EXPECT_EQ(Point(find("chest")->x(), find("chest")->y()), Point(86, 66));
    EXPECT_EQ(exploration().questExploration, "woods_stone_circle");
}

TEST_F(ExplorationTest, RevealsNothingWhenOnlyThePlacesPriceIsLacking) {
    start(R"({"Location": [{"uid": "place1", "expansionCost": ["3*PIE"]}]})");
    exploreEast(0);
    EXPECT_FALSE(isRevealed(80, 64));
}

TEST_F(ExplorationTest, ADiscoveryWhoseRequirementsLapseIsNeitherCountedNorSkipped) {
    start(R"({"QuestDiscovery": [{"uid": "woods_chest", "requirements": ["6*LANTERN_OIL"]}]})");
    exploreEast(0);
    exploreEast(1);
    EXPECT_FALSE(isRevealed(84, 64));
    // The refused attempt must leave no trace in the list of discoveries, or the later attempt at
    // the same cell would pass the chest by.
    EXPECT_EQ(exploration().questDiscoveriesFound, Strings());

    give("1*LANTERN_OIL");
    // Waits for the amount itself, with 30 seconds as the limit, because the requirement is met
    // only at six.
    ASSERT_TRUE(game.runUntil([] { return amountOf("LANTERN_OIL") == 6; }, 30s));
    exploreEast(1);
    EXPECT_TRUE(find("chest"));
}

} // namespace
} // namespace mirel::game
