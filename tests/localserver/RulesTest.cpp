/*
 * Plays through the rules for buildings, crafting, rewards, quests and places on one small
 * village. `VILLAGE` and the layouts fix the costs, times and rewards that the expected numbers
 * come from, so a change to them has to be followed through the tests. `Rules` finds buildings by
 * their content name and sends commands about them, and `skip` moves the clock so that work,
 * delays and offers run out without waiting. The last test sends random commands and relies on the
 * fixture's comparison of memory with the file.
 */
#include "core/localserver/CommandFactory.h"
#include "core/localserver/service/rules/BuildableService.h"
#include "localserver/LocalServerTest.h"
#include "platform/Codecs.h"
#include "platform/Random.h"

namespace mirel::localserver {
namespace {

// The entries refer to each other by uid. The field returns to its first step when its sequence is
// complete, the tree turns into a stump and the stump disappears. "loop" and MIRROR contain
// themselves on purpose, to be refused.
constexpr const char* VILLAGE = R"json({
  "PlayerScalar": [{"uid": "GOLD", "bag": "scalars", "defaultAmount": 100}, {"uid": "XP"},
                   {"uid": "LEVEL", "bag": "scalars", "defaultAmount": 1}],
  "LevelGraduation": [{"uid": "1", "endXp": 5, "[lvlReward]": "7*GOLD"}, {"uid": "2", "endXp": 50}, {"uid": "3", "endXp": 99}],
  "Consumable": [{"uid": "WHEAT", "[cost]": "2*GOLD", "amount": 2, "[tags]": "@CROP"},
                 {"uid": "BREAD", "[cost]": "9*GOLD"}, {"uid": "GEM", "invMax": 10},
                 {"uid": "HOURGLASS", "[tags]": "@BOOST", "[cost]": "1*GOLD", "flex": 600},
                 {"uid": "PURSE", "[tags]": "@USE_SELF", "[reward]": "5*GOLD"},
                 {"uid": "MIRROR", "[tags]": "@USE_SELF", "[reward]": "MIRROR"}],
  "SequenceStep": [{"uid": "grow", "actionTimeMs": 60, "waitTimeMs": 10, "[cost]": "1*GOLD", "[minorReward]": "3*WHEAT 5*XP"},
                   {"uid": "work", "actionTimeMs": 1}, {"uid": "chop", "repeatCount": 2}],
  "Sequence": [{"uid": "field_seq", "[steps@SequenceStep]": "grow", "completeAction": "GOTO=0"},
               {"uid": "oven_seq", "[steps@SequenceStep]": "work", "completeAction": "GOTO=0"},
               {"uid": "tree_seq", "[steps@SequenceStep]": "chop work", "completeAction": "SPAWN=stump"},
               {"uid": "stump_seq", "[steps@SequenceStep]": "work", "completeAction": "DIE"}],
  "Buildable": [{"uid": "field", "sequence@Sequence": "field_seq", "[cost]": "10*GOLD", "[sellPrice]": "4*GOLD",
                 "[tags]": "@ATTRIB_STORESELL", "footprint": "2x2"},
                {"uid": "oven", "sequence@Sequence": "oven_seq"}, {"uid": "tree", "sequence@Sequence": "tree_seq"},
                {"uid": "stump", "sequence@Sequence": "stump_seq", "footprint": "1x1"}],
  "CraftingRecipe": [{"uid": "bake", "time": 30, "[ingredients]": "2*WHEAT", "[reward]": "BREAD"},
                     {"uid": "feast", "[ingredients]": "4*WHEAT BREAD", "[reward]": "GEM"},
                     {"uid": "sell_bread", "[ingredients]": "BREAD", "[reward]": "6*GOLD"}],
  "MiniMarketItem": [{"uid": "order", "[cost]": "BREAD", "[reward]": "20*GOLD"}],
  "MiniMarket": [{"uid": "picnic", "duration": 100}],
  "Avatars": [{"uid": "hero"}, {"uid": "marta", "[tags]": "@NPC"}],
  "Condition": [{"uid": "placed", "type": "BUILDING_PLACE", "key": "field", "count": 1},
                {"uid": "baked", "type": "CRAFT", "key": "oven:bake", "count": 1, "[reward]": "1*GEM"},
                {"uid": "crops", "type": "ITEM", "key": "@CROP", "count": 3, "[reward]": "1*GEM", "[skipCost]": "5*GOLD"},
                {"uid": "rich", "type": "REQUIREMENT", "key": "50*GOLD", "count": 1},
                {"uid": "earn", "type": "ADD_MORE", "key": "GOLD", "count": 5}],
  "Quest": [{"uid": "first", "[steps@Condition]": "placed baked", "[reward]": "30*GOLD"},
            {"uid": "second", "[steps@Condition]": "crops rich", "[reward]": "1*BREAD", "[skipCost]": "1*GOLD"},
            {"uid": "chore", "[steps@Condition]": "earn", "[tags]": "@REPEATABLE", "duration": 60,
             "[reward]": "2*GEM", "[skipReward]": "1*GEM"}],
  "RepeatableQuests": [{"uid": "chores", "[quests@Quest]": "chore", "repeatTimer": 100}],
  "Reward": [{"uid": "loop", "reward": "loop loop"}, {"uid": "show", "reward": "1*GEM 2*GEM", "[tags]": "@SEQUENTIAL"}],
  "Behavior": [{"uid": "fell", "type": "swap_command", "[arguments]": "tree stump"},
               {"uid": "nest", "type": "attach_command", "[arguments]": "oven stump"},
               {"uid": "weeds", "[arguments]": "4 60 stump", "[parameters]": "1"}],
  "QuestDiscovery": [{"uid": "expand", "[reward]": "1*XP"},
                     {"uid": "ruin", "clicksIn": 2, "discoveryObject@Buildable": "stump", "[reward]": "3*GEM"}],
  "Location": [{"uid": "place1", "expansion@QuestDiscovery": "expand", "[expansionCost]": "2*GOLD", "behavior@Behavior": "weeds"},
               {"uid": "place2"}]})json";

struct Rules : LocalServerTest {
    // Buildings are numbered before avatars, so in "place1" the oven is 1, the tree 2 and marta 3.
    // The place has 8 * 8 = 64 tiles, numbered 0 to 63.
    Rules() {
        content = VILLAGE;
        layouts = json(
            R"({"place1": {"width": 8, "height": 8, "objects": [{"buildableUID": "oven"}, {"buildableUID": "tree"}],
                                      "avatars": [{"avatarUID": "marta"}]},
                           "place2": {"width": 4, "height": 4}})");
    }

    // A building of this kind must stand in the current place, because the result is used without
    // a check for null.
    static ObjectId idOf(const std::string& uid) {
        return BuildableService::instance().getBuildableObjectByBuildableUID(uid)->uid();
    }
    // Adds the building's id to whatever other arguments a command takes.
    static Value with(const std::string& uid, const char* more = "{}") {
        return json(more).set("buildableId", idOf(uid));
    }
    // Pays a reward through the cheat command and returns its delta. It fails the test if the
    // reward is refused, so refused rewards are sent directly.
    Value grant(const std::string& reward) {
        return delta(succeed("cheat.player.reward", Value::map({{"value", reward}})));
    }
    Reply buildable(const std::string& verb, const Value& args) {
        return send("player.place.buildable." + verb, args);
    }
    void skip(Millis time) { platform::Time::advance(time); }

    /// The indexes, row by row, of the tiles that the place's bits reveal.
    static std::vector<int> revealedTiles(const std::string& base64) {
        // Text that cannot be decoded counts as no bits, and so as no revealed tile.
        const std::string bits = platform::base64Decode(base64).valueOr("");
        std::vector<int> revealed;
        for (std::size_t tile = 0; tile < bits.size() * 8; ++tile) {
            // The highest bit of a byte is its first tile: tile 0 is 0x80 of byte 0, and tile 10
            // is 0x20 of byte 1.
            if (static_cast<unsigned char>(bits[tile / 8]) & (0x80 >> tile % 8))
                revealed.push_back(static_cast<int>(tile));
        }
        return revealed;
    }
};

TEST_F(Rules, AVillageIsBuiltUpAndIsTheSameAfterARestart) {
    play();
    // The quest has to be running before its steps "placed" and "baked" can be checked off by the
    // commands below.
    grant("first");
    succeed("player.place.buildable.placeNewPurchase",
            R"({"buildableUid": "field", "x": 3, "y": 4, "conditionCheck": "placed"})");
    succeed("player.place.buildable.use", with("field"));
    EXPECT_THAT(buildable("collect", with("field")), FailsWith(GameStatus::BUILDABLE_NOT_READY));
    // The HOURGLASS is not in stock, so it is bought for 1 GOLD as part of the boost, and the
    // field is ready at once.
    succeed("player.place.buildable.boost", with("field", R"({"scalar": "HOURGLASS"})"));
    EXPECT_EQ(delta(buildable("collect", with("field"))), json(R"({"WHEAT": 3, "XP": 5})"));
    // The step also has a wait after it is collected, so the field cannot be used again right
    // away.
    EXPECT_THAT(buildable("use", with("field")), FailsWith(GameStatus::ERROR));

    // Takes 2 of the 3 WHEAT just harvested. The BREAD it yields pays for the order further down.
    succeed("player.craft.fromBuildable", with("oven", R"({"craftingRecipeUid": "bake"})"));
    skip(30s);
    EXPECT_EQ(delta(buildable("collect", with("oven", R"({"conditionCheck": "baked"})"))),
              json(R"({"BREAD": 1, "GEM": 1})"));
    succeed("player.minimarket.start",
            json(R"({"objectUID": "oven", "miniMarketItemId": "order"})").set("objectId", idOf("oven")));
    EXPECT_EQ(delta(buildable("collect", with("oven"))), json(R"({"GOLD": 20})"));

    // Only 0 and 1 are tiles of this place: -1 and 64 lie outside it, and "x" is no number. The
    // bad entries are passed over without failing the command.
    succeed("player.place.explore", R"({"questExploration": "ruin", "changes": "0,1,-1,64,x"})");
    // "ruin" has a clicksIn of 2, so this second exploration finds it, and its stump is placed at
    // the given x of 6.
    EXPECT_EQ(
        succeed("player.place.explore", R"({"questExploration": "ruin", "x": 6, "y": 6, "changes": "2"})")
            .result["buildables"][0]["x"],
        6);
    succeed("player.quest.validate", R"({"questId": "first"})");
    succeed("player.quest.collect", R"({"questId": "first"})");
    // The 5 XP from the field are exactly what level 1 asks for. The next level ends at 50, so a
    // second attempt is refused.
    succeed("player.levelup");
    EXPECT_THAT(send("player.levelup"), FailsWith(GameStatus::PLAYER_CANNOT_LEVELUP));

    const Value before = stateInMemory();
    restart();
    EXPECT_EQ(stateInMemory(), before);
    // In order: the field, its use, the HOURGLASS, the order, two explorations at 2 GOLD each, the
    // quest and the level. That makes 141.
    EXPECT_EQ(scalar("GOLD"), 100 - 10 - 1 - 1 + 20 - 2 * 2 + 30 + 7);
    EXPECT_EQ(scalar("LEVEL"), 2);
    // The exploration revealed the place's first three tiles.
    EXPECT_THAT(revealedTiles(place().revealedTiles()), testing::ElementsAre(0, 1, 2));
}

TEST_F(Rules, ASequenceRepeatsThenSpawnsItsSuccessorWhichDies) {
    play();
    // The id is taken once and serves all rounds, because the stump that follows the tree keeps
    // the tree's id.
    const Value tree = with("tree");
    Strings seen;
    for (int round = 0; round < 4; ++round) {
        skip(1s);
        succeed("player.place.buildable.use", tree);
        const Value record = succeed("player.place.buildable.collect", tree).result;
        seen.push_back(record["buildableUID"].toText() + record["major"].toText());
    }
    // "chop" has to be done twice, so the tree is still at step 1 after the first round and at
    // step 2 after the second. The third round completes it and leaves the stump, and the fourth
    // ends the stump, whose record is empty. Only the oven remains.
    EXPECT_THAT(seen, testing::ElementsAre("tree1", "tree2", "stump1", ""));
    EXPECT_EQ(place().objects().size(), 1u);
}

TEST_F(Rules, StorageNeverDuplicatesABuilding) {
    play();
    succeed("player.place.buildable.placeNewPurchase", R"({"buildableUid": "field"})");
    // The arguments are made while the field still stands in the place, and are used again after
    // it has been stored.
    const Value field = with("field");
    succeed("player.place.buildable.store", field);
    EXPECT_THAT(buildable("store", field), FailsWith(GameStatus::BUILDABLE_ALREADY_STORED));
    // The stored field counts as one "field" among the scalars, and selling it takes that away
    // with the building, so nothing is left to place.
    EXPECT_EQ(delta(buildable("sell", field)), json(R"({"field": -1, "GOLD": 4})"));
    EXPECT_THAT(send("player.place.buildable.placeNewStorage", R"({"buildableUid": "field"})"),
                FailsWith(GameStatus::BUILDABLE_NOT_STORED));

    succeed("player.place.buildable.placeNewPurchase", R"({"buildableUid": "field"})");
    succeed("player.place.buildable.store", with("field"));
    succeed("player.place.buildable.placeNewStorage", R"({"buildableUid": "field"})");
    // The one stored field is standing again, so the other way out of storage must not produce a
    // second.
    EXPECT_THAT(buildable("placeExistingStorage", with("field")),
                FailsWith(GameStatus::BUILDABLE_NOT_STORED));
}

TEST_F(Rules, RewardTokensPayWhatTheySay) {
    play();
    // A fixed draw makes the random tokens P and R give the same result each time.
    platform::Random::replace({this, [] { return 0.25; }});
    // The cases build on each other. The first stops at the invMax of 10, MAX goes past it to 50,
    // and there a plain GEM adds nothing while -1 still counts. Malformed tokens are skipped and
    // the rest is paid. ZOOM and PANTO appear in the delta under their own text, and a reward for
    // another place is held back in a bucket.
    const std::pair<const char*, const char*> cases[] = {
        {"12*GEM", R"({"GEM": 10})"},
        {"MAX(40*GEM)", R"({"GEM": 40})"},
        {"GEM -1*GEM", R"({"GEM": -1})"},
        {"x*GOLD --3*GOLD 1*XP", R"({"XP": 1})"},
        {"PURSE", R"({"PURSE": 0, "GOLD": 5})"},
        {"MAX(-1*PURSE)", R"({"PURSE": -1})"},
        {"P(1*XP=50|R(2*XP|3*XP)=50)", R"({"XP": 2})"},
        {"P(1*XP=10|2*XP=10) R(4*XP", "{}"},
        {"start:2*XP ZOOM:50", R"({"XP": 2, "ZOOM:50": 1})"},
        {"place2:GOTO:place1", R"({"bucket:place2:GOTO:GOTO:place1": 1})"},
        {"PANTO:oven(2)", R"j({"PANTO:oven(2)": 1})j"},
    };
    for (const auto& [reward, expected] : cases)
        EXPECT_EQ(grant(reward).members(), json(expected).members()) << reward;

    // The first two would never end, since they pay themselves. The others name a building that is
    // not in the place, an unknown avatar, and an offer without its market in parentheses.
    const std::pair<const char*, CommandStatus> refused[] = {
        {"loop", GameStatus::ERROR},
        {"MIRROR", GameStatus::ERROR},
        {"1*XP EMIT:field(x)", GameStatus::BUILDABLE_NOT_FOUND},
        {"AVATAR:nobody", GameStatus::AVATAR_NOT_FOUND},
        {"NPC_BARN_RAISING:marta", GameStatus::ERROR}};
    for (const auto& [reward, status] : refused)
        EXPECT_THAT(send("cheat.player.reward", Value::map({{"value", reward}})), FailsWith(status))
            << reward;
}

TEST_F(Rules, HeldBackRewardsArePaidOnceWhenTheirTimeComes) {
    play();
    grant("DELAYED_REWARD(5|DELAYED_REWARD(9|4*XP)) place2:3*XP place1:marta:2*XP place1:marta:2*XP show");
    // Everything held back must come from the save, since memory is emptied here.
    restart();
    // Both rewards held for marta are paid together, 2 + 2, and her bucket is empty for the next
    // call.
    EXPECT_EQ(delta(succeed("player.place.avatar.bucketReward", R"({"targetId": "marta"})")),
              json(R"({"XP": 4})"));
    EXPECT_EQ(delta(succeed("player.place.avatar.bucketReward", R"({"targetId": "marta"})")).size(), 0u);
    EXPECT_EQ(delta(succeed("player.sequencedreward.apply", R"({"rewardUID": "show"})"))["GEM"], 2);
    // This call uses up the sequence, after which its entry is gone from the client storage.
    succeed("player.sequencedreward.apply", R"({"rewardUID": "show"})");
    EXPECT_FALSE(player().clientStorage().has("userSequenceRewards"));

    skip(5s);
    // What falls due after 5 seconds is itself a delayed reward, so nothing is paid yet. The delta
    // shows the new delay in milliseconds: 9 seconds are 9000.
    EXPECT_EQ(delta(succeed("player.delayedreward.apply")), json(R"({"bucket:_delayed_reward_:": 9000})"));
    skip(9s);
    succeed("player.place.get", R"({"placeId": "place2"})");
    // The 4 XP whose delay has now run out and the 3 XP kept for "place2" arrive in the same
    // answer.
    EXPECT_EQ(delta(succeed("player.place.processCurrentLocationBucket")), json(R"({"XP": 7})"));
}

TEST_F(Rules, MissingGoodsAreBoughtInPacksAndAnOfferEndsWithItsTime) {
    play();
    give("WHEAT", 1);
    // The recipe needs 4 WHEAT and 1 BREAD, and 1 WHEAT is there. The missing 3 cost two packs of
    // 2 at 2 GOLD, and the BREAD costs 9, so 13 in all. The spare WHEAT of the second pack is not
    // handed over.
    EXPECT_EQ(delta(succeed("player.craft.purchase", with("oven", R"({"craftingRecipeUid": "feast"})"))),
              json(R"({"WHEAT": -1, "GOLD": -13})"));
    give("BREAD", 2);
    // A negative quantity would turn the sale round, taking gold and giving bread.
    EXPECT_THAT(send("player.craft.sell", R"({"quantity": -1, "craftingRecipeUid": "sell_bread"})"),
                FailsWith(GameStatus::BAD_INPUT));
    EXPECT_EQ(delta(succeed("player.craft.sell", R"({"quantity": 2, "craftingRecipeUid": "sell_bread"})")),
              json(R"({"BREAD": -2, "GOLD": 12})"));

    Value delivery = json(R"({"objectUID": "marta", "miniMarketItemId": "order", "miniMarketId": "picnic"})");
    // marta is the only avatar in the place, so the first key is her id.
    delivery.set("objectId", place().avatars().begin()->first);
    grant("NPC_BARN_RAISING:marta(picnic)");
    // The two BREAD were sold above, so the order cannot be delivered until one is bought.
    EXPECT_THAT(send("player.minimarket.finish", delivery), FailsWith(GameStatus::ERROR));
    EXPECT_EQ(delta(succeed("player.minimarket.purchaseitems", delivery)),
              json(R"({"BREAD": 1, "GOLD": -9})"));
    succeed("player.minimarket.finish", delivery);
    // This time the BREAD is in hand, so the refusal below can only be due to the offer's 100
    // seconds having passed.
    grant("BREAD NPC_BARN_RAISING:marta(picnic)");
    skip(100s);
    EXPECT_THAT(send("player.minimarket.finish", delivery), FailsWith(GameStatus::BAD_INPUT));
}

TEST_F(Rules, StepsAndQuestsPayOnce) {
    play();
    grant("second 3*WHEAT");
    // Holding the goods is not enough: both steps have to be resolved before the quest can be
    // validated.
    EXPECT_THAT(send("player.quest.validate", R"({"questId": "second"})"), FailsWith(GameStatus::ERROR));
    for (int again = 0; again < 2; ++again) {
        succeed("player.condition.resolve", R"({"conditionId": "crops"})");
        // Skipping a step that is already resolved must not charge its 5 GOLD. The same goes for
        // the quest's own skip below, which would cost 1.
        succeed("player.condition.skipStep", R"({"conditionId": "crops"})");
        succeed("player.condition.resolve", R"({"conditionId": "rich"})");
        succeed("player.quest.validate", R"({"questId": "second"})");
        // Only the first round may collect. The second finds the quest already paid.
        EXPECT_EQ(send("player.quest.collect", R"({"questId": "second"})").status == 0, again == 0);
        succeed("player.quest.skipTimedQuest", R"({"questUID": "second"})");
    }
    // One GEM from the step, one BREAD from the quest and no GOLD spent, although the whole round
    // was played twice.
    EXPECT_EQ(Value::list({scalar("GEM"), scalar("BREAD"), scalar("GOLD"), scalar("second")}),
              json("[1, 1, 100, 5]"));
}

TEST_F(Rules, ARepeatableTimedQuestRunsOutIsBoughtAndStartsAfreshWhenDue) {
    play();
    const double firstEnd = grant("chores")["chore_endTime"].toNumber();
    grant("5*GOLD");
    // One second more than the quest's duration of 60.
    skip(61s);
    // The 5 GOLD were earned, but the quest has run out, so validating it no longer completes it.
    succeed("player.quest.validate", R"({"questId": "chore"})");
    EXPECT_EQ(scalar("chore"), 1);
    succeed("player.quest.skipTimedQuest", R"({"questUID": "chore"})");
    // A quest finished by skipping pays its skipReward of 1 GEM and not its reward of 2.
    EXPECT_EQ(delta(succeed("player.quest.collect", R"({"questId": "chore"})")), json(R"({"GEM": 1})"));

    // Too early for the repeatTimer of 100, which is no failure: the command succeeds and starts
    // nothing.
    EXPECT_EQ(delta(succeed("player.repeatableQuest.start", R"({"repeatableID": "chores"})")).size(), 0u);
    skip(100s);
    const Value restarted = delta(succeed("player.repeatableQuest.start", R"({"repeatableID": "chores"})"));
    // The step counts from the GOLD held at the restart, now 105, so gold earned in the first run
    // does not count again.
    EXPECT_EQ(restarted["Q0_earn"], 105);
    // The clock was moved by 61 + 100 seconds between the two starts. The tolerance covers the
    // time the test itself takes.
    EXPECT_NEAR(restarted["chore_endTime"].toNumber(), firstEnd + 161, 2);
}

TEST_F(Rules, SwapsAttachmentsAvatarsAndDebrisChangeThePlace) {
    play();
    const ObjectId tree = idOf("tree");
    // The grant only announces the swap to the client, and the command below carries it out.
    EXPECT_TRUE(grant("fell").contains(fmt::format("SWAP:place1,{},stump,fell", tree)));
    succeed("player.behavior.swap", Value::map({{"behaviorId", "fell"}, {"destroyObjId", tree}, {"x", 2}}));
    EXPECT_EQ(place().getObjectByUid(tree), nullptr);
    // With the tree gone there is nothing left to swap, so the reward is empty.
    EXPECT_EQ(grant("fell").size(), 0u);

    succeed("player.behavior.attach", Value::map({{"behaviorId", "nest"}, {"targetObjId", idOf("oven")}}));
    succeed("player.place.buildable.sell", with("oven"));
    // The stump attached to the oven goes with it when it is sold. The one left is the stump that
    // replaced the tree.
    EXPECT_EQ(place().objects().size(), 1u);
    // Three positions are offered as x-y pairs, and two of them are used.
    EXPECT_EQ(succeed("player.place.spawnBehavior", R"({"locations": "1-1-2-2-3-3", "numOpenTiles": 32})")
                  .result.size(),
              2u);

    grant("AVATAR:1*hero|5|6 AVATAR:-1*marta");
    EXPECT_EQ(place().avatars().size(), 1u);
    succeed("player.place.get", R"({"placeId": "place2"})");
    // The layout of "place2" has no avatars, so the user's avatar is there because of the journey.
    EXPECT_TRUE(place().avatars().begin()->second->isUserAvatar());
}

// The fixture compares memory with the file after every command.
TEST_F(Rules, RandomPlayKeepsMemoryAndFileAlike) {
    play();
    // Each row gives argument names and the values they may take, some of them naming things that
    // do not exist, so that refusals are exercised as much as successes.
    const std::pair<const char*, const char*> choices[] = {
        {"buildableId objectId targetObjId destroyObjId avatarId quantity x y", "0 1 2 3 4 5 6"},
        {"buildableUid objectUID targetId", "field oven tree marta"},
        {"craftingRecipeUid", "bake feast sell_bread"},
        {"conditionCheck conditionId", "placed baked crops rich earn nonsense"},
        {"questId questUID", "first second chore"},
        {"value",
         "first second chores show 9*WHEAT 50*GOLD 9*XP loop NPC_BARN_RAISING:marta(picnic) place1:oven:GEM"},
        {"questExploration", "expand ruin"},
        {"behaviorId", "fell nest"},
        {"scalar", "HOURGLASS WHEAT PURSE"},
    };
    Strings actions = CommandFactory::actions();
    // The ".get" commands are left out too, `player.place.get` among them, so the play does not
    // travel between places through them.
    std::erase_if(actions, [](const std::string& action) {
        return !action.starts_with("player.") || action.ends_with(".get");
    });
    // Listed six times to be drawn more often, since rewards bring the goods and quests that the
    // other commands need.
    actions.insert(actions.end(), 6, "cheat.player.reward");
    const auto anyOf = [](const Strings& options) {
        // The list must not be empty, because an index below its size is drawn.
        return options[platform::Random::below(std::ssize(options))];
    };

    for (int turn = 0; turn < 800; ++turn) {
        Value args = json(
            R"({"miniMarketItemId": "order", "miniMarketId": "picnic", "actionId": "picnic", "changes": "3,9",
                              "rewardUID": "show", "repeatableID": "chores", "locations": "1-1", "numOpenTiles": 64})");
        for (const auto& [names, values] : choices) {
            // Every command gets all the names, whether it reads them or not.
            for (const std::string& name : split(names, " "))
                args.set(name, anyOf(split(values, " ")));
        }
        const std::string action = anyOf(actions);
        // Other failures are expected here, as many arguments make no sense together. Only this
        // status stops the run, and the message then shows the command and its arguments.
        ASSERT_NE(send(action, args).status, GameStatus::COMMAND_NO_RETRY.getCode()) << action << args;
        // Over 800 turns this adds up to 4000 seconds, enough for the delays, quests and offers to
        // run out along the way.
        skip(5s);
    }
    EXPECT_GE(scalar("GOLD"), 0);
}

} // namespace
} // namespace mirel::localserver
