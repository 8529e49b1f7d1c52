/*
 * Checks the scene, chapter, item and leaderboard rows of the hog module, and the choice of hidden
 * items that SceneBase makes for a scene. Rows, constants and player scalars sit in singletons, so
 * a test writes them through the fixture's helpers or straight into the row, and the code under
 * test finds them again by uid. The picture tests build a small display tree with pictureOf and
 * hand it to getHiddenItems, which reads the scene's num_to_find and the schedule constants. Its
 * choice arrives in the vector that was passed to the SceneBase constructor, so both must be set
 * up before the call.
 */
#include "game/module/minigame/HogRows.h"
#include "game/module/minigame/HogLeaderboardCreator.h"
#include "game/module/minigame/hog/HogModule.h"
#include "game/module/minigame/hog/scene/Scene.h"
#include "game/module/social/AllyLeaderboardItem.h"
#include "game/module/social/AlliesList.h"
#include "model/Model.h"
#include "model/content/ConstantCodec.h"
#include "model/player/PlayerData.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "support/GameTest.h"

namespace mirel::game::hog {
namespace {

class HogRows : public GameTest {
protected:
    HogRows() {
        HogModule::instance().setup();
        model::Model::instance();
    }
    static void setScalar(const std::string& uid, double value) {
        shell::FrontController::instance().getPlayerData().setScalar(uid, value);
    }
    static void setConstant(const std::string& uid, const std::string& text) {
        shell::FrontController::instance().getConstantCodec().getConstant(uid).string = text;
    }
    static SceneType& scene(const std::string& uid) { return HogModule::instance().sceneCodec().getSceneType(uid); }
    // Fills in the codec's own row and returns it by reference, so what a test sets on it
    // afterwards is seen wherever the uid is looked up. A second call for the same uid replaces
    // the scenes and the difficulty but leaves title, reward and chance as they were.
    static SceneItemType& item(const std::string& uid, SceneType& in, std::uint32_t difficulty = 1) {
        auto& row = HogModule::instance().sceneItemCodec().getSceneItemType(uid);
        row.scenes = {&in};
        row.difficulty = difficulty;
        return row;
    }
};

TEST_F(HogRows, MasteryProgressFollowsTheBracketThatTheTotalIsIn) {
    struct Case {
        const char* schedule;
        double total;
        MasteryProgress expected;
    };
    // The expected values are the points gained inside the bracket, the bracket's width, the
    // filled fraction and the points still missing. A total of 150 lies between 100 and 300, which
    // gives 50 of 200, 0.25 and 150. Past the last threshold the gain keeps growing (500 - 100 =
    // 400) while the fraction stays at 1. Below the first threshold the gain stops at 0, but the
    // missing points count from the real total: 100 - 20 = 80.
    const Case cases[] = {
        {"0 100 300", 0, {0, 100, 0, 100}},
        {"0 100 300", 150, {50, 200, 0.25, 150}},
        {"0 100 300", 300, {200, 200, 1, 0}},
        {"0 100 300", 500, {400, 200, 1, 0}},
        {"50 100", 20, {0, 50, 0, 80}},
        // One threshold runs from 0; a flat bracket counts as full, where it would divide by nothing.
        {"200", 50, {50, 200, 0.25, 150}},
        {"100 100", 100, {0, 0, 1, 0}},
    };
    auto& row = scene("hall_sc");
    for (const auto& [schedule, total, expected] : cases) {
        SCOPED_TRACE(schedule + std::string(" at ") + toText(total));
        row.mastery_schedule = schedule;
        setScalar("hall_sc_totalScore", total);
        EXPECT_EQ(row.getMasteryProgress(), expected);
    }
    // Without a schedule there is no bracket at all, and the result is empty instead of a zero
    // progress.
    row.mastery_schedule.clear();
    EXPECT_FALSE(row.getMasteryProgress());
}

TEST_F(HogRows, AChapterGateNamesTheFirstRequirementThatIsNotMet) {
    auto& chapter = HogModule::instance().chapterCodec().getChapterType("ch1");
    struct Case {
        Strings requirements;
        double level, neighbours, bought;
        int expected;
    };
    // Requirements are tried in list order, so at level 3 the level is reported although the
    // neighbour is missing too. A neighbour requirement gives SCALAR_LOCKED when written without a
    // count and none is there, but FRIEND_LOCKED for 2* with one neighbour. A purchase opens the
    // chapter even at level 1, and an empty list locks nothing.
    const Case cases[] = {
        {{"5*LEVEL", "SNS_NEIGHBOR_COUNT"}, 3, 0, 0, ChapterType::LEVEL_LOCKED},
        {{"5*LEVEL", "SNS_NEIGHBOR_COUNT"}, 6, 0, 0, ChapterType::SCALAR_LOCKED},
        {{"5*LEVEL", "2*SNS_NEIGHBOR_COUNT"}, 6, 1, 0, ChapterType::FRIEND_LOCKED},
        {{"5*LEVEL", "2*SNS_NEIGHBOR_COUNT"}, 6, 2, 0, ChapterType::PASS},
        {{"5*LEVEL"}, 1, 0, 1, ChapterType::PASS},
        {{}, 1, 0, 0, ChapterType::PASS},
    };
    for (const auto& [requirements, level, neighbours, bought, expected] : cases) {
        SCOPED_TRACE(join(requirements, " "));
        chapter.unlock_requirement = requirements;
        // The chapter row and the player data serve the whole table, so every case sets all three
        // scalars; a purchase left over from an earlier case would open the gate.
        setScalar("LEVEL", level);
        setScalar("SNS_NEIGHBOR_COUNT", neighbours);
        setScalar("ch1_hogPurchase", bought);
        EXPECT_EQ(chapter.gateKeeper(), expected);
    }
}

TEST_F(HogRows, ItemsNameTheirClipAndChooseBetweenTheirEasyAndHardName) {
    auto& hall = scene("hall_sc");
    auto& lamp = item("old_lamp_hall_sc", hall);
    // The clip name is the uid without the scene's uid and the underscore before it, and
    // convertClipNameToUid adds them back. The underscore inside old_lamp has to survive both
    // ways.
    EXPECT_EQ(lamp.getClipName(), "old_lamp");
    EXPECT_EQ(hall.convertClipNameToUid("old_lamp"), "old_lamp_hall_sc");

    struct Case {
        const char* title;
        const char* hard;
        const char* easy;
        bool hasHardName;
    };
    auto& strings = shell::FrontController::instance().getStringCodec();
    // The easy name stands before the underscore and the hard name after it. A title without an
    // underscore serves as both. With three parts the first two are still used as names, yet
    // hasHardName says false.
    for (const auto& [title, hard, easy, hasHard] : {Case{"Key_Skeleton Key", "Skeleton Key", "Key", true},
                                                      Case{"Key", "Key", "Key", false},
                                                      Case{"a_b_c", "b", "a", false}}) {
        SCOPED_TRACE(title);
        strings.getString(title).setString(title);
        lamp.title = &strings.getString(title);
        lamp.setUseHardName(true);
        EXPECT_EQ(lamp.getTitle(), hard);
        lamp.setUseHardName(false);
        EXPECT_EQ(lamp.getTitle(), easy);
        EXPECT_EQ(lamp.hasHardName(), hasHard);
    }
}

TEST_F(HogRows, TheBestScoreCountsEveryBonusAtItsHighest) {
    auto& hall = scene("hall_sc");
    hall.base_max_score = 1000;
    hall.num_to_find = 10;
    // The last term is 50 times the sum of 1 to num_to_find: for 10 items 50 * 55 = 2750, so the
    // best score is 7250. With no items the term vanishes and 4500 remains.
    EXPECT_EQ(hall.maxFinalScore(), 1000u + 3000 + 500 + 50 * 10 * 11 / 2);
    hall.num_to_find = 0;
    EXPECT_EQ(hall.maxFinalScore(), 1000u + 3000 + 500);
}

TEST_F(HogRows, ALeaderboardTextBecomesTheScenesFriendsInOrder) {
    auto& allies = shell::FrontController::instance().getAllyList();
    allies.getAlly("a1").label = "Ada";
    allies.getAlly("b2").label = "Bo";
    int changes = 0;
    scene("hall_sc").eventDispatcher.addEventListener(Event::CHANGE, this, [&] { ++changes; });

    // The constructor does all the work, so the temporary is enough. The first field leads to the
    // scene hall_sc; each further field is an ally's uid and score around a slash. The empty field
    // between two commas adds no entry, which is why the board has three.
    HogLeaderboardCreator{"hall_sc_highScore,a1/300,,b2/120,c3"};
    const auto& board = scene("hall_sc").leaderboard();
    ASSERT_EQ(board.size(), 3u);
    EXPECT_EQ(board[0], AllyLeaderboardItem("Ada", "hall_sc", 300));
    EXPECT_EQ(board[1], AllyLeaderboardItem("Bo", "hall_sc", 120));
    // An ally without a score still gets a place on the board, with 0.
    EXPECT_EQ(board[2].value, 0);
    // A text that names no allies replaces the old board with an empty one, and this too is
    // announced as a change, hence two events.
    HogLeaderboardCreator{"hall_sc_highScore"};
    EXPECT_TRUE(scene("hall_sc").leaderboard().empty());
    EXPECT_EQ(changes, 2);
}

/// A picture with an item clip for each name, side by side, each 40 wide.
std::shared_ptr<display::MovieClip> pictureOf(const Strings& clips) {
    auto picture = create<display::MovieClip>();
    // Clips start at 10, 60, 110 and so on, so they never overlap. The third one reaches from 110
    // to 150 and so runs past a panel that is 120 wide, which the reward test depends on.
    double x = 10;
    for (const auto& name : clips) {
        auto& clip = picture->addNew<display::MovieClip>();
        clip.setName(name);
        clip.addNew<display::Shape>().graphics().beginFill(0x336699).drawRect(0, 0, 40, 40).endFill();
        clip.setPosition(x, 10);
        x += 50;
    }
    return picture;
}

TEST_F(HogRows, QuotasShareTheItemsToFindByDifficultyAndGiveTheRemainderToTheEasiest) {
    struct Case {
        std::uint32_t numToFind;
        const char* schedule;
        std::map<std::uint32_t, std::int64_t> quotas;
    };
    // For 7 items the shares are 3.5, 2.1 and 1.4. Rounded down they make 3 + 2 + 1 = 6, and the
    // one left over goes to difficulty 1, giving 4. A difficulty that the schedule doesn't list
    // gets no quota entry.
    const Case cases[] = {
        {10, "1=50 2=30 3=20", {{1, 5}, {2, 3}, {3, 2}}},
        {7, "1=50 2=30 3=20", {{1, 4}, {2, 2}, {3, 1}}},
        {10, "2=50 3=50", {{2, 5}, {3, 5}}},
    };
    auto& hall = scene("hall_sc");
    const SceneItems none;
    for (const auto& [numToFind, schedule, quotas] : cases) {
        SCOPED_TRACE(schedule);
        hall.num_to_find = numToFind;
        setConstant("HOG_DIFFICULTY_MASTERY_0", schedule);
        SceneItems chosen;
        SceneBase base(hall, none, chosen);
        // The quotas are worked out inside getHiddenItems, so it has to run before they are read,
        // even though there is neither an item nor a clip to choose from.
        base.getHiddenItems(*pictureOf({}));
        EXPECT_EQ(base.quotas(), quotas);
    }
}

TEST_F(HogRows, AnEasyItemTakesAHarderSlotOnlyUnderItsHardName) {
    auto& hall = scene("hall_sc");
    hall.num_to_find = 1;
    setConstant("HOG_DIFFICULTY_MASTERY_0", "2=100");
    auto& strings = shell::FrontController::instance().getStringCodec();
    strings.getString("lamp_title").setString("Lamp_Oil lamp");
    strings.getString("cup_title").setString("Cup");
    auto& lamp = item("lamp_hall_sc", hall);
    lamp.title = &strings.getString("lamp_title");
    auto& cup = item("cup_hall_sc", hall);
    cup.title = &strings.getString("cup_title");

    // Both items have difficulty 1 while the only slot asks for 2. The cup comes first in the list
    // but has a single name, so the lamp has to win by its second name and not by its position.
    const SceneItems all{&cup, &lamp};
    SceneItems chosen;
    // The clip bgCurtain belongs to no item in the list and must be passed over.
    SceneBase(hall, all, chosen).getHiddenItems(*pictureOf({"cup", "lamp", "bgCurtain"}));
    ASSERT_EQ(chosen, SceneItems{&lamp});
    EXPECT_EQ(lamp.getTitle(), "Oil lamp");
}

TEST_F(HogRows, ARewardItemIsChosenOnlyWhenThePictureShowsIt) {
    auto& hall = scene("hall_sc");
    hall.num_to_find = 2;
    setConstant("HOG_DIFFICULTY_MASTERY_0", "1=100");
    auto& coin = item("coin_hall_sc", hall);
    coin.reward = {"5*GOLD"};
    coin.chance = {"0=100"};
    auto& cup = item("cup_hall_sc", hall);
    auto& jug = item("jug_hall_sc", hall);
    const SceneItems all{&coin, &cup, &jug};

    // The coin lies outside the panel, so that it could never be found there.
    auto picture = pictureOf({"cup", "jug", "coin"});
    SceneItems chosen;
    // Cup (10 to 50) and jug (60 to 100) fit inside the panel and fill both slots.
    SceneBase(hall, all, chosen).getHiddenItems(*picture, Rectangle{0, 0, 120, 200});
    EXPECT_EQ(chosen.size(), 2u);
    EXPECT_FALSE(contains(chosen, &coin));

    // Without a panel the whole picture counts. The coin is then chosen, and it stands ahead of
    // the ordinary items.
    SceneItems inPicture;
    SceneBase(hall, all, inPicture).getHiddenItems(*picture);
    ASSERT_FALSE(inPicture.empty());
    EXPECT_EQ(inPicture.front(), &coin);
}

TEST_F(HogRows, ThinningTakesTheSameClipsOutOfBothCopies) {
    auto& hall = scene("hall_sc");
    hall.num_to_find = 1;
    setConstant("HOG_DIFFICULTY_MASTERY_0", "3=100");
    setConstant("SHOW_SCENE_ITEM_SUBSET", "true");
    // Difficulty 1 is shown at 0 percent, so jug, pot and vase are taken out, while the cup with
    // difficulty 3 stays and also fills the only slot.
    setConstant("HOG_ITEMS_SHOWN_MASTERY_0", "1=0 2=100 3=100");
    const Strings clips{"cup", "jug", "pot", "vase"};
    SceneItems all{&item("cup_hall_sc", hall, 3)};
    for (const char* easy : {"jug", "pot", "vase"})
        all.push_back(&item(std::string(easy) + "_hall_sc", hall, 1));

    auto left = pictureOf(clips);
    auto right = pictureOf(clips);
    SceneItems chosen;
    // The second copy goes in as a plain pointer; the test keeps owning both pictures and looks at
    // them after the SceneBase is gone.
    SceneBase(hall, all, chosen).getHiddenItems(*left, std::nullopt, {right.get()});
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(left->numChildren(), 1);
    EXPECT_EQ(right->numChildren(), 1);
    EXPECT_TRUE(right->getChildByName("cup"));
}

TEST_F(HogRows, AShuffleDrawsEachElementOnce) {
    std::vector<int> none;
    shuffleInPlace(none);
    EXPECT_TRUE(none.empty());
    std::vector<int> one{7};
    shuffleInPlace(one);
    EXPECT_EQ(one, std::vector<int>{7});
    std::vector<int> many{1, 2, 3, 4, 5};
    shuffleInPlace(many);
    // Sorting removes the random order, so the comparison fails only if the shuffle lost, repeated
    // or changed an element.
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5}));
}

} // namespace
} // namespace mirel::game::hog
