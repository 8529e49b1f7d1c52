#include "standin/PvpArena.h"
#include "platform/Files.h"
#include "standin/ContentNetwork.h"
#include "support/GameTest.h"

namespace mirel::standin {
namespace {

constexpr EpochMs CONTEST_TIME = 1'700'000'000'000;

TEST(PvpArenaRule, TheRivalPullsWithAFormOfHalfToOneAndAHalfAndTheStrongerWinsMoreOften) {
    struct Case {
        double strength;
        double draw;
        double pull;
    };
    for (const auto& [strength, draw, pull] : {Case{10, 0, 5}, Case{10, 0.5, 10}, Case{10, 0.999, 15},
                                               Case{22, 0.25, 17}, Case{5, 0.5, 5}, Case{0, 0.7, 0}})
        EXPECT_EQ(PvpArena::pullOnTheDay(strength, draw), pull) << strength << " at " << draw;

    // The player wins above the rival's pull alone: a tie is no win, so equal strengths win a little less
    // than half the time.
    EXPECT_TRUE(PvpArena::wins(13, 12));
    EXPECT_FALSE(PvpArena::wins(12, 12));
    EXPECT_FALSE(PvpArena::wins(12, 13));
    struct Chance {
        double mine;
        double theirs;
        double chance;
    };
    for (const auto& [mine, theirs, chance] :
         {Chance{12, 12, 0.459}, Chance{14, 11, 0.728}, Chance{8, 11, 0.182}, Chance{12, 22, 0.023},
          Chance{12, 8, 0.938}, Chance{16, 10, 1}, Chance{5, 22, 0}})
        EXPECT_DOUBLE_EQ(PvpArena::chance(mine, theirs), chance) << mine << " against " << theirs;
    EXPECT_LT(PvpArena::chance(12, 13), PvpArena::chance(12, 12));
    EXPECT_GT(PvpArena::chance(13, 12), PvpArena::chance(12, 12));
}

/// The page's arena on content that gives the player a raid strength of 12 and three contests.
class PvpArenaTest : public GameTest {
protected:
    PvpArenaTest() : content(tempDir() + "/content"), arena(disk, tempDir() + "/pvp", content) {
        (void)platform::makeFolder(tempDir() + "/content");
        (void)platform::writeFile(tempDir() + "/content/manifest.json",
                                  R"({"version": "1", "patches": [], "files": {}})");
        (void)platform::writeFile(tempDir() + "/scalars.json", R"({"PlayerScalar": [
            {"uid": "PVP_RAID_SCORE", "default": 12}, {"uid": "PVP_ACTION_COUNT", "default": 3}]})");
        EXPECT_TRUE(content.addPatch(tempDir() + "/scalars.json"));
    }

    Value ask(const std::string& text) { return arena.answer("ann", text, Value::list(), CONTEST_TIME); }

    static std::string eventOf(const Value& messages, std::string_view type) {
        for (const auto& message : messages.items())
            if (message["event"].toText().starts_with(type))
                return message["event"].toText();
        return {};
    }

    Disk disk;
    ContentNetwork content;
    PvpArena arena;
};

TEST_F(PvpArenaTest, TellsTheChanceOfItsRuleAndShowsTheRivalsPullThatDecidedTheContest) {
    // Hollis Miller pulls with 22, Bram Oakley with 5.
    const Value listed = ask("getPVPtargetList");
    const Strings hollis = split(after(eventOf(listed, "pvp_addTarget,r6,"), "pvp_addTarget,"), ",");
    ASSERT_EQ(hollis.size(), 9U);
    EXPECT_EQ(toNumber(hollis[5]), std::floor(PvpArena::chance(12, 22) * 1000 + 0.5) / 1000);
    EXPECT_EQ(split(eventOf(listed, "pvp_addTarget,r8,"), ",")[6], "1.000");

    // A win grows the strength by 2 and a loss by 1: the player's strength before the contest decides.
    double mine = 12;
    for (int contest = 0; contest < 3; ++contest) {
        const Strings details = split(eventOf(ask("PVP_doAction 1 r6"), "pvp_setDetails"), ",");
        ASSERT_EQ(details.size(), 11U) << contest;
        const double pull = toNumber(details[3]);
        EXPECT_THAT(pull, testing::AllOf(testing::Ge(11), testing::Le(33)));
        EXPECT_EQ(details[1], pull < mine ? "1" : "0") << pull << " against " << mine;
        EXPECT_EQ(details[4], "14"); // the other kinds show the rival's plain strength
        mine += details[1] == "1" ? 2 : 1;
    }
    // No contest left: nothing is answered.
    EXPECT_TRUE(ask("PVP_doAction 1 r8").items().empty());
}

} // namespace
} // namespace mirel::standin
