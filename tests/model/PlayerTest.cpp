/*
 * Drives the player's scalar store and the model parts that read it. A test usually sets scalars
 * or loads a small content table, then compares what the player, the inventory checker or the
 * codecs answer. Changes are announced with a delay, so tests that depend on an announcement let
 * time run with runFor before they look. The loading test goes the other way: it answers the
 * player.get command and checks where each part of the reply ends up.
 */
#include "ModelTest.h"

#include "hud/HUD.h"
#include "model/condition/ConditionManager.h"
#include "model/content/LevelGraduationCodec.h"
#include "model/player/InventoryChecker.h"
#include "model/player/MonetizationModel.h"
#include "model/player/PlayerBuckets.h"
#include "model/player/PlayerLoader.h"

namespace mirel::model {
namespace {

using Player = ModelTest;

// A debit leaves the stored amount alone and is only subtracted when getScalar reads: 25 stored
// less 10 pending gives 15, while getTrueScalar still gives 25.
TEST_F(Player, DebitsHoldAnAmountBackUntilItIsCredited) {
    player.setScalar("GOLD", 25);
    player.debit("GOLD", 10);
    EXPECT_EQ(player.getScalar("GOLD"), 15);
    EXPECT_EQ(player.getTrueScalar("GOLD"), 25);
    // 16 lies between the 15 left and the 25 stored, so a refusal shows that has() counts the
    // reduced amount.
    EXPECT_FALSE(player.has("16*GOLD").result);

    // Pending debits now total 30 against 25 stored. The reading stops at 0 instead of going to
    // -5, yet an entry without a count still passes.
    player.debit("GOLD", 20);
    EXPECT_EQ(player.getScalar("GOLD"), 0);
    EXPECT_TRUE(player.has("GOLD").result);

    // 35 is more than the 30 pending, which logs the first error and leaves nothing pending. The
    // further credit of 1 therefore logs the second one, and neither lifts the reading above the
    // stored 25.
    player.credit("GOLD", 35);
    player.credit("GOLD", 1);
    EXPECT_EQ(player.getScalar("GOLD"), 25);
    EXPECT_THAT(loggedErrors(), ElementsAre(HasSubstr("more than pending"), HasSubstr("non pending")));
}

TEST_F(Player, ABurstOfChangesIsAnnouncedOnce) {
    int changes = 0;
    player.addEventListener(Event::CHANGE, this, [&] { ++changes; });
    for (const double amount : {1, 2, -5}) {
        player.setScalar("GOLD", amount);
        runFor(60ms);
    }
    // 180 ms have passed since the first change but only 60 ms since the last, and nothing has
    // been announced yet.
    EXPECT_EQ(changes, 0);
    runFor(100ms);
    EXPECT_EQ(changes, 1);

    // The burst ended on -5. Setting 0 now counts as no change, which fits a store that had
    // already turned the negative amount into 0.
    player.setScalar("GOLD", 0);
    runFor(200ms);
    EXPECT_EQ(changes, 1);
}

TEST_F(Player, EachLevelIsRaisedOnceWhenItsExperienceHasLanded) {
    loadContent(R"({"Constant": [{"uid": "LEVEL_CAP", "string": "3"}], "LevelGraduation": [
        {"uid": "1", "endXp": 10}, {"uid": "2", "endXp": 30}, {"uid": "3", "endXp": 60}]})");
    hud::HUD::instance();
    // Waits long enough for a delayed announcement, then reads and clears the flag in one step, so
    // each call reports only what was raised since the call before.
    const auto raisesLevelUp = [this] {
        runFor(150ms);
        return std::exchange(player.pendingLevelUp, false);
    };
    EXPECT_EQ(player.getLevelStartXP(), 0u);
    EXPECT_EQ(model.levelGraduationCodec().getLength(), 4u);

    model.setPlayerScalar("LEVEL,1");
    player.setScalar("XP", 100);
    // 100 less 95 pending leaves 5, short of the 10 that ends level 1. Only the credit makes the
    // full 100 count.
    player.debit("XP", 95);
    EXPECT_FALSE(raisesLevelUp());
    player.credit("XP", 95);
    EXPECT_TRUE(raisesLevelUp());
    player.setScalar("XP", 101);
    EXPECT_FALSE(raisesLevelUp()) << "the popup closed before the new level arrived";

    // Level 2 starts at 10, the endXp of level 1. The 101 XP already held is also past 30, so the
    // next level-up comes without any new experience.
    model.addPlayerScalar("LEVEL", 1);
    EXPECT_EQ(player.getLevelStartXP(), 10u);
    EXPECT_TRUE(raisesLevelUp());
    // 101 is past level 3's end of 60 as well, but LEVEL_CAP is 3, so nothing more is raised.
    model.addPlayerScalar("LEVEL", 1);
    EXPECT_FALSE(raisesLevelUp()) << "the cap is reached";
}

TEST_F(Player, RequirementLists) {
    player.setScalar("GOLD", 5);
    player.setScalar("LEVEL", 5);
    player.setScalar("XP", 5);
    player.debit("XP", 4);
    // Each list is paired with the first requirement that fails, or "" when none does. With 5
    // GOLD, "6*GOLD WOOD" stops at GOLD, while "3*GOLD WOOD" gets on to WOOD. Counts may be
    // fractions (5.1 is more than 5), an unreadable count fails, and an entry without a key is
    // passed over. XP is 5 less 4 pending, so 2 are too many. Comparisons read from left to right:
    // "4<LEVEL" asks whether 4 is below 5.
    const std::pair<const char*, const char*> firstMissing[] = {
        {"5*GOLD LEVEL", ""}, {"6*GOLD WOOD", "GOLD"}, {"3*GOLD WOOD", "WOOD"},
        {"5.1*GOLD", "GOLD"}, {"abc*GOLD", "GOLD"},    {"3*", ""},
        {"2*XP", "XP"},       {"5=LEVEL", ""},         {"4=LEVEL", "LEVEL"},
        {"4<LEVEL", ""},      {"5<LEVEL", "LEVEL"},    {"6>LEVEL", ""},
        {"5>LEVEL", "LEVEL"}, {"5>=LEVEL", ""},
    };
    for (const auto& [list, missing] : firstMissing)
        EXPECT_EQ(InventoryChecker::instance().checkHasInventoryList(split(list, " ")).value_or(""), missing)
            << list;
}

TEST_F(Player, InventoryAndCurrencies) {
    loadContent(R"({"Constant": [{"uid": "MONETIZATION_SHALLOW_DEEP_OR_HYBRID", "string": "Hybrid"}],
        "PlayerScalar": [{"uid": "EGG", "tags": ["@FOOD"], "invMax": 20, "invMaxModifiers": ["BASKET"]},
                         {"uid": "BASKET", "invMaxModifiers": ["BASKET"]}]})");
    player.setScalar("EGG", 0);
    player.setScalar("BASKET", 5);
    player.setScalar("rowless", 1);
    // A building that newer content dropped: the save keeps it, a lookup has made an empty row for it.
    player.setScalar("dropped", 1);
    model.playerScalarCodec().getItemType("dropped");

    // Four scalars are set but two are listed: one has no content row and another only an empty
    // one. An amount of 0 does not drop an item, as the EGG entry shows.
    EXPECT_EQ(player.getListByTag().size(), 2u);
    EXPECT_EQ(player.getListByTag("@FOOD").at(0).toString(), "0*EGG");
    // The limit is invMax plus the amount held of each modifier: 20 + 5 baskets = 25. BASKET names
    // itself as a modifier but has no invMax, and its limit stays 0 instead of becoming 5.
    EXPECT_EQ(player.getInventoryLimit(model.playerScalarCodec().getItemType("EGG")), 25);
    EXPECT_EQ(player.getInventoryLimit(model.playerScalarCodec().getItemType("BASKET")), 0);
    EXPECT_EQ(model.monitization().currencySet().at(0)->uid, "FACEBOOK_CREDITS");
}

TEST_F(Player, TheNameIsCapitalisedAndStored) {
    loadContent(R"({"Strings": [{"uid": "player_default_name", "string": "Newcomer"}]})");
    EXPECT_EQ(player.getName(), "Newcomer");
    EXPECT_FALSE(player.hasChosenName());
    // Each word gets a capital and the rest is lowered. The é takes two bytes in UTF-8, so this
    // cannot be done byte by byte.
    player.setName("aNNa éLISE");
    EXPECT_EQ(player.getName(), "Anna Élise");
    EXPECT_TRUE(player.hasChosenName());
    EXPECT_THAT(commands.sent("player.client.store.string", "value"), ElementsAre("Anna Élise"));
}

TEST_F(Player, LoadingRestoresTheSavedStateWithoutSendingItBack) {
    loadContent(R"({"Location": [{"uid": "place1"}, {"uid": "cave"}],
        "Quest": [{"uid": "q", "[steps@Condition]": "s"}], "Condition": [{"uid": "s", "type": "USE", "key": "mill", "count": 3}]})");
    // Set before loading and absent from the reply, so it must read 0 afterwards: the saved state
    // replaces the old one instead of being merged into it.
    player.setScalar("CP_cave", 1);
    PlayerLoader loader;
    bool wasInitializing = false;
    loader.loadPlayerData({this, [&] { wasInitializing = model.conditionManager().isInitializing(); }});
    // Answers the request made by loadPlayerData, which therefore has to come first. The key "q"
    // occurs both as a scalar and in the client storage, with different values that must stay
    // apart.
    commands.succeed("player.get", json(R"({"scalars": {"GOLD": 7, "CP_place1": 1, "q": 1, "s": 2},
        "clientStorage": {"q": 3, "locale": "en_US"},
        "buckets": [{"id": "place1", "targetIds": [{"id": "mill", "rewardIds": ["GOLD"]}, {"id": "well", "rewardIds": []}]}]})"));

    EXPECT_TRUE(wasInitializing);
    EXPECT_EQ(player.getScalar("GOLD"), 7);
    EXPECT_EQ(player.getScalar("CP_cave"), 0);
    // Step "s" stands at 2 of 3, exactly as saved. Being unfinished in a running quest, it is also
    // found below under its type and key.
    EXPECT_EQ(player.getScalar("s"), 2);
    EXPECT_EQ(player.clientData().getIntData("q"), 3);
    EXPECT_TRUE(model.playerBuckets().targetHasBucket("place1", "mill"));
    // A target with an empty reward list gets no bucket.
    EXPECT_FALSE(model.playerBuckets().targetHasBucket("place1", "well"));
    EXPECT_THAT(model.conditionManager().getConditionUIDsByProgressType("USE", "mill"), ElementsAre("s"));
    EXPECT_FALSE(contains(commands.sent("player.client.store.string", "contentKey"), "q"));
}

} // namespace
} // namespace mirel::model
