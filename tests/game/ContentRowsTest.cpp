/*
 * Checks how typed content rows turn their raw columns into values the game uses. Most tests load
 * a small JSON table and then read the rows back through the model's codecs; a few fill a row by
 * hand. The cases concentrate on packed strings, fallbacks and rows that refer to other tables.
 * The model is a shared singleton, so a test that loads twice sees the second load laid over the
 * first.
 */
#include "game/module/avatar/AvatarModule.h"
#include "game/module/iap/InAppPurchaseModule.h"
#include "model/Model.h"
#include "model/content/BuildSequence.h"
#include "model/content/Buildable.h"
#include "model/content/CollectionType.h"
#include "model/content/Consumable.h"
#include "model/content/CoreCodecs.h"
#include "model/content/DooberType.h"
#include "model/content/Location.h"
#include "model/content/NoticeType.h"
#include "model/content/QuestType.h"
#include "support/GameTest.h"
#include "support/LocalContent.h"
#include "support/TestContent.h"

namespace mirel::game {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

class ContentRows : public GameTest {
protected:
    // Runs before any test body, so the content source is set before the first load.
    ContentRows() { serveContentFrom("/content"); }

    model::Model& model = model::Model::instance();
};

TEST_F(ContentRows, ABadFootprintIsTwoByTwoAndIsLoggedOnce) {
    // The separator is accepted in either case, and "2.5" is cut to 2. A missing, zero or surplus
    // part voids the whole value, so "3x" gives 2 by 2 and not 3 by 2.
    const struct {
        const char* text;
        int x, y;
        std::size_t errors;
    } cases[] = {{"3X2", 3, 2, 0}, {"2.5x1", 2, 1, 0}, {"3x", 2, 2, 1},
                 {"0x2", 2, 2, 1}, {"3x3x4", 2, 2, 1}, {"", 2, 2, 1}};
    for (const auto& [text, x, y, errors] : cases) {
        SCOPED_TRACE(text);
        // Errors pile up over the cases, so each case compares against its own starting count.
        // Both dimensions are read, yet a bad text may add just one error.
        const std::size_t before = loggedErrors().size();
        Buildable row;
        row.footprint = text;
        EXPECT_EQ(row.footPrintX(), x);
        EXPECT_EQ(row.footPrintY(), y);
        EXPECT_EQ(loggedErrors().size() - before, errors);
    }
}

TEST_F(ContentRows, ABuildableReadsItsPackedColumnsAndItsSequence) {
    loadContent(R"({
        "Buildable": [
            {"uid": "wheat", "[tags]": "@CROP @BUILDING", "sequence@Sequence": "grow", "[cost]": "5*GOLD",
             "[indicatorOffsets]": "12.7 -4.2", "[attachPoints]": "barn:3:-4 shed:1",
             "[dynamicFlyText]": "q1:soon q2:a:b"},
            {"uid": "hut", "[tags]": "@CROP @BUILDING", "[placementReward]": "3*XP GOLD"}],
        "Sequence": [{"uid": "grow", "[steps@SequenceStep]": "sow reap"}],
        "SequenceStep": [{"uid": "reap", "waitTimeMs": 60, "actionTimeMs": 30,
                          "[minorReward]": "5*XP 1*GOLD 20*GOLD P(1*ACORN=25|3*GOLD=75) 1*WOOD"}]})");

    const Buildable& wheat = model.buildableCodec().getBuildable("wheat");
    // The result is a pair, gold first and XP second. The later 20*GOLD replaces 1*GOLD, while the
    // chance group P(...) and the wood are left out, being neither.
    EXPECT_THAT(wheat.getRewards(), ElementsAre("20*GOLD", "5*XP"));
    // 60 waiting plus 30 acting. The sequence also names "sow", which has no row and adds nothing.
    EXPECT_EQ(wheat.getCollectionTime(), 90);
    EXPECT_THAT(wheat.cost, ElementsAre("5*GOLD"));
    // Fractions are cut towards zero, so 12.7 gives 12 and -4.2 gives -4.
    EXPECT_EQ(wheat.indicatorOffsetX(), 12);
    EXPECT_EQ(wheat.indicatorOffsetY(), -4);
    // An attach point needs a name and two numbers, so "shed:1" is dropped. Likewise "q2:a:b"
    // below has one part too many for a fly text.
    ASSERT_THAT(wheat.attachUIDToPointMap.keys(), ElementsAre("barn"));
    EXPECT_EQ(wheat.attachUIDToPointMap.find("barn")->y, -4);
    EXPECT_THAT(wheat.dynamicFlyTextDictionary.keys(), ElementsAre("q1"));

    const Buildable& hut = model.buildableCodec().getBuildable("hut");
    // Without a sequence the placement reward is used. "GOLD" carries no amount and is not taken
    // as a reward.
    EXPECT_THAT(hut.getRewards(), ElementsAre("", "3*XP"));
    // A row without a sequence has no time to add up and answers -1, which callers must not treat
    // as a duration.
    EXPECT_EQ(hut.getCollectionTime(), -1);
}

TEST_F(ContentRows, APlaceOverridesTheTileStylesOfHome) {
    loadContent(R"({"Location": [
        {"uid": "grove", "tiles": ["9:moss:0", "03:mud:\n 1"], "cameraLocation": "15"},
        {"uid": "place1", "[tiles]": "1:grass:0 3:sand:0 4:water:1", "cameraLocation": "15-20"}]})");

    const Location& grove = model.locationCodec().getLocation("grove");
    // The styles of "place1" are the base, matched by number: "03:mud" replaces style 3 although
    // it is written differently, style 9 is added, and 1 and 4 are inherited. White space inside
    // an entry is removed, and the order is numeric.
    EXPECT_THAT(grove.tiles(), ElementsAre("1:grass:0", "03:mud:1", "4:water:1", "9:moss:0"));
    // "15" lacks the second half of an "x-y" pair, so the whole value is ignored and not just y.
    EXPECT_EQ(grove.cameraX, 0);
    EXPECT_EQ(model.locationCodec().getLocation("place1").cameraY, 20);

    // The reference above was taken before this load and is read after it, so a reload has to
    // update the row in place rather than replace it.
    loadContent(R"({"Location": [{"uid": "grove", "[tiles]": ""}]})");
    EXPECT_THAT(grove.tiles(), ElementsAre("1:grass:0", "3:sand:0", "4:water:1"));
}

TEST_F(ContentRows, ACollectionCountsWholeSets) {
    loadContent(R"({"Collection": [{"uid": "empty"}, {"uid": "pair", "[items]": "A B", "sortOrder": 7}],
                    "CollectionItem": [{"uid": "A"}, {"uid": "B", "[source]": "pond"}]})");
    CollectionType& pair = model.collectionCodex().getCollectionType("pair");
    EXPECT_EQ(model.collectionCodex().getByScalar("B"), &pair);
    EXPECT_EQ(model.collectionCodex().getByScalarSource("pond"), &pair);
    EXPECT_EQ(model.collectionCodex().getByScalarSource("well"), nullptr);
    // A collection without items must not pass as complete, though no item of it is missing.
    EXPECT_FALSE(model.collectionCodex().getCollectionType("empty").isComplete());

    // Sets are the smallest amount held: 2 and 3 make 2. isNewComplete tells whether one more of
    // that item would finish another set: a third A would, a fourth B would not. The score is the
    // share of different items held times 1,000,000, plus the sort order 7, so holding one of two
    // gives 500,007.
    const struct {
        int a, b, sets;
        bool newByA, newByB;
        double score;
    } cases[] = {
        {2, 3, 2, true, false, 1'000'007}, {0, 1, 0, true, false, 500'007}, {0, 0, 0, false, false, 7}};
    for (const auto& [a, b, sets, newByA, newByB, score] : cases) {
        model.playerData().setScalar("A", a);
        model.playerData().setScalar("B", b);
        SCOPED_TRACE(join(pair.getInventoryList(), " "));
        EXPECT_EQ(pair.getNumberCompleted(), sets);
        EXPECT_EQ(pair.isNewComplete("A"), newByA);
        EXPECT_EQ(pair.isNewComplete("B"), newByB);
        pair.updateSortScore();
        EXPECT_EQ(pair.sortScore, score);
    }
}

TEST_F(ContentRows, TheShortestBoostThatOutlastsTheWaitIsChosen) {
    loadContent(R"({"Consumable": [
        {"uid": "free", "flex": 600}, {"uid": "day", "flex": 86400, "[cost]": "9*GEMSTONE"},
        {"uid": "gold", "flex": 900, "[cost]": "50*GOLD 1*GEMSTONE"},
        {"uid": "hour", "flex": 3600, "[cost]": "2*GEMSTONE"}, {"uid": "hour2", "flex": 3600, "[cost]": "1*GEMSTONE"}]})");
    const auto& codec = model.consumableCodec();

    // "free" has no price and "gold" is priced in gold first, so neither counts as a gemstone
    // boost despite being shorter. "hour" and "hour2" tie at 3600, and the earlier row wins
    // although it costs more.
    EXPECT_EQ(codec.getBoost("GEMSTONE", 500, codec.getItems()), codec.find("hour"));
    // A boost must last longer than the wait: 3600 against 3600 is not enough, so the day is
    // chosen. For the same reason 900 in gold finds nothing.
    EXPECT_EQ(codec.getBoost("GEMSTONE", 3600, codec.getItems()), codec.find("day"));
    EXPECT_EQ(codec.getBoost("GOLD", 900, codec.getItems()), nullptr);
}

TEST_F(ContentRows, ADropShowsTheIconOfItsTier) {
    // The tiers are listed out of order, 10, 50, 1, so the choice cannot rest on row order.
    loadContent(R"({"PlayerScalar": [{"uid": "GOLD", "icon": "gold.png"}], "Doober": [
        {"uid": "b", "scalar@PlayerScalar": "GOLD", "minQuantity": 10, "icon": "Purse.png"},
        {"uid": "c", "scalar@PlayerScalar": "GOLD", "minQuantity": 50, "icon": "chest.png"},
        {"uid": "a", "scalar@PlayerScalar": "GOLD", "minQuantity": 1, "icon": "coin.png"},
        {"uid": "d", "consumable@Consumable": "WOOD", "icon": "log.png"}]})");
    const auto& gold = model.playerScalarCodec().getItemType("GOLD");

    // Zero is below the lowest tier, so the scalar's own icon is used. 25 falls to the tier of 10,
    // and 50 just reaches its own; "Purse.png" comes out in lower case.
    EXPECT_THAT(model.dooberCodec().getIconURN(gold, 0), EndsWith("icons/gold.png"));
    EXPECT_THAT(model.dooberCodec().getIconURN(gold, 25), EndsWith("icons/purse.png"));
    EXPECT_THAT(model.dooberCodec().getIconURN(gold, 50), EndsWith("icons/chest.png"));
}

TEST_F(ContentRows, AStepShowsItsOwnIconOrThatOfWhatItCounts) {
    // "own" has both an override and a key with an icon, so it shows that the override wins. "tag"
    // names a tag instead of a uid and takes the icon of the buildable that bears it.
    loadContent(R"({"Buildable": [{"uid": "wheat", "[tags]": "@CROP", "icon": "wheat.png"}], "Condition": [
        {"uid": "own", "key": "wheat", "iconOverride": "Own.png", "hide": true},
        {"uid": "tag", "key": "@CROP", "hide": "false"}, {"uid": "none"}]})");
    auto& steps = model.questStepCodec();

    EXPECT_THAT(steps.getQuestStep("own").getImageURN(), EndsWith("icons/own.png"));
    EXPECT_THAT(steps.getQuestStep("tag").getImageURN(), EndsWith("icons/wheat.png"));
    EXPECT_THAT(steps.getQuestStep("none").getImageURN(), IsEmpty());
    // Exactly one error in all: the step with neither override nor key logs, the other two do not.
    EXPECT_THAT(loggedErrors(), ElementsAre(HasSubstr("missing QuestStep 'none'")));
    EXPECT_TRUE(steps.getQuestStep("own").getHide());
    // The column holds the text "false", which must be read as a boolean and not as true for being
    // non-empty.
    EXPECT_FALSE(steps.getQuestStep("tag").getHide());
}

TEST_F(ContentRows, ANoticeThatShowsOnceStaysAwayInAnyLetterCase) {
    hud::NoticeType notice;
    notice.artClass = "Popup_mc";
    EXPECT_TRUE(notice.showPopup(2000));
    for (const char* once : {"true", "TRUE"}) {
        notice.showOnce = once;
        // The answer depends on the time passed in and not on earlier calls: on the second round
        // 1000 is accepted again after 2000 was refused.
        EXPECT_TRUE(notice.showPopup(1000));
        EXPECT_FALSE(notice.showPopup(2000));
    }
}

TEST_F(ContentRows, ModulesRouteTheirTables) {
    // Set up before the load, so that the modules can take in their own tables when the content
    // arrives.
    AvatarModule::instance().setup();
    InAppPurchaseModule::instance().setup();
    loadContent(R"({
        "Avatars": [{"uid": "baker", "[tags]": "@NPC", "behaviorChange": 5}, {"uid": "hero", "behaviorChange": "2-8"}],
        "InAppPurchase": [{"uid": "offers"}, {"uid": "pouch", "productId": "gems.small", "[reward]": "20*GEMSTONE"}]})");

    auto& avatars = AvatarModule::instance().avatarCodec();
    // The user's avatar is the row without the "@NPC" tag, even though it stands second.
    ASSERT_EQ(avatars.findUserAvatar(), avatars.find("hero"));
    // "2-8" is split into a range, while the plain number 5 of "baker" also serves as the upper
    // end.
    EXPECT_EQ(avatars.getAvatar("hero").behavior_change_min, 2);
    EXPECT_EQ(avatars.getAvatar("hero").behavior_change_max, 8);
    EXPECT_EQ(avatars.getAvatar("baker").behavior_change_max, 5);

    const auto* pouch = InAppPurchaseModule::instance().getInAppPurchaseTypeByProductId("gems.small");
    ASSERT_TRUE(pouch);
    // The purchase is also listed as a player scalar, and as the very same object, so a change
    // made through one codec shows in the other.
    EXPECT_EQ(model.playerScalarCodec().find("pouch"), pouch);
    EXPECT_EQ(InAppPurchaseModule::instance().getInAppPurchaseTypeByProductId(""), nullptr);
}

} // namespace
} // namespace mirel::game
