/*
 * Exercises small foundation helpers by feeding literal input and comparing exact results: the
 * bounded log, nested template expansion, time conversion, rectangle merging and the quad tree.
 * The tests are independent of one another.
 */
#include "foundation/Utilities.h"
#include "foundation/Log.h"
#include "foundation/QuadTreeNode.h"
#include "foundation/TemplateEval.h"
#include "support/GameTest.h"

namespace mirel {
namespace {

using testing::ElementsAre;
using Foundation = GameTest;

TEST_F(Foundation, TheLogKeepsTheNewestEntriesThatPassItsThreshold) {
    // Writes one entry more than the log holds, which pushes out "0". The raised error below is
    // logged before it throws and pushes out "1", leaving "2" as the oldest.
    for (std::size_t count = 0; count <= Log::CAPACITY; ++count)
        Log::warn(std::to_string(count));
    Log::info("too quiet");
    Log::custom({"TAG", 6}, "too quiet");
    EXPECT_THROW(Log::error("raised", true), std::runtime_error);

    EXPECT_EQ(Log::getLogAsString(-1), "0 (WARN): 2");
    EXPECT_EQ(Log::getLogAsString(2), "0 (WARN): 50000\n0 (ERROR): raised");
}

TEST_F(Foundation, TemplatesExpandInnermostFirstAndAlwaysEnd) {
    const TemplateEval brackets("[", "]");
    const auto upper = [](const std::string& token) { return toUpper(token) + "!"; };
    // The inner [b] becomes "B!", which makes the outer token "aB!" and so "AB!!".
    EXPECT_EQ(brackets.eval("[a[b]] [b]", upper), "AB!! B!");
    EXPECT_EQ(brackets.eval("open [", upper), "");
    // Each replacement yields two new tokens, so expansion would never finish by itself. The
    // evaluator has to stop at a size bound.
    EXPECT_LT(brackets.eval("[x]", [](const std::string&) { return "[x][x]"; }).size(), 4u << 20);
}

TEST_F(Foundation, TimesPrintAndDatesCarryOver) {
    EXPECT_EQ(Utilities::convertSecToHrMinSecFormat(3723), "1:02:03");
    EXPECT_EQ(Utilities::convertSecToHrMinSecFormat(123), "2:03");
    EXPECT_EQ(Utilities::convertSecToHrMinSecFormat(0), "0:00");
    EXPECT_EQ(Utilities::convertSecToHrMinSecFormat(7), "0:07");
    // 18,000,000ms is five hours: the date is read as midnight five hours behind UTC.
    EXPECT_EQ(Utilities::convertTimeArrayToMs({1970, 1, 1}), 18'000'000);
    // Absent parts count as zero and carry backwards: month 0 of 2021 is December 2020, and day 0
    // of that is 30 November.
    EXPECT_EQ(Utilities::convertTimeArrayToMs({2021}), Utilities::convertTimeArrayToMs({2020, 11, 30}));
}

TEST_F(Foundation, RectanglesCombineAndAreFoundByPoint) {
    std::vector<IntRect> dirty = {{-5, -5, 10, 10}, {200, 0, 300, 10}, {40, 0, 50, 5}, {5, 5, 30, 30}};
    IntRect::combineRects(dirty, {0, 0, 100, 100});
    // Clipping turns the first rectangle into 0,0,10,10 and drops the one at x 200. The clipped
    // one overlaps 5,5,30,30, so they merge into 0,0,30,30.
    EXPECT_THAT(dirty, ElementsAre(IntRect{40, 0, 50, 5}, IntRect{0, 0, 30, 30}));

    QuadTreeNode<int> tree(3, {0, 0, 100, 100});
    tree.insert(1, {40, 40, 60, 60});
    tree.insert(2, {55, 55, 150, 150});
    std::vector<int> found;
    EXPECT_EQ(tree.findOnPoint({56, 56}, found), 2);
    // The point lies outside the tree's own bounds, yet the item reaching to 150 must still be
    // found there.
    EXPECT_EQ(tree.findOnPoint({140, 140}, found), 1);
    tree.remove(1, {40, 40, 60, 60});
    tree.remove(2, {55, 55, 150, 150});
    EXPECT_TRUE(tree.isEmpty());
}

} // namespace
} // namespace mirel
