/*
 * Feeds reward deltas to the RewardHandler, as if they had come with a player command, and checks
 * their effect on scalars, quests, buckets and sequences. Plain keys change an amount, while
 * prefixed ones such as "bucket:" or "SEQ:" go to special handling. Some effects show at once, and
 * others need time to run or a later delta before a command goes out. Most expectations therefore
 * look at the player state, the sent commands and the logged errors together.
 */
#include "ModelTest.h"

#include "core/CommandCallManager.h"
#include "model/condition/ConditionManager.h"
#include "model/player/PlayerBuckets.h"
#include "model/player/PlayerQuests.h"
#include "model/reward/RewardHandler.h"
#include "model/reward/RewardModule.h"

namespace mirel::model {
namespace {

class Rewards : public ModelTest {
protected:
    Rewards() {
        loadContent(R"({"PlayerScalar": [{"uid": "GOLD"}, {"uid": "WOOD"}], "Buildable": [{"uid": "mill"}],
            "Quest": [{"uid": "q", "duration": 60, "[steps@Condition]": "more"}],
            "Condition": [{"uid": "more", "type": "ADD_MORE", "key": "WOOD", "count": 5},
                          {"uid": "searched", "type": "HOG_END", "key": "pantry_sc", "count": 1}]})");
    }

    // Puts all entries into one delta and handles it in a single call, so a test can tell keys
    // that arrive together from keys that arrive one after the other.
    void apply(std::initializer_list<std::pair<std::string, Value>> entries) {
        auto delta = Value::map();
        for (const auto& [uid, value] : entries)
            delta.set("scalars." + uid, value);
        handler.handleReward(*shell::playerCommand("player.anything"), delta);
    }

    Strings stepsAskedFor() const { return commands.sent("player.sequencedreward.apply", "rewardUID"); }

    RewardHandler handler;
    PlayerBuckets& buckets = model.playerBuckets();
};

TEST_F(Rewards, ScalarKeysAreChanges) {
    struct Case {
        const char* uid;
        Value change;
        double after;
    };
    // The rows share one player, so "after" is a running total: 0 + "50" = 50, then 50 - 20 = 30.
    // A change of 0.5 or an unreadable text leaves 30, and -99 stops at 0. The ADD_MORE condition
    // ignores the 3 sent for it, while the HOG_END one takes its 1 and stays there when it is sent
    // again.
    const Case cases[] = {{"GOLD", "50", 50}, {"GOLD", -20, 30}, {"GOLD", 0.5, 30}, {"GOLD", "many", 30},
                          {"GOLD", -99, 0},   {"mill", 1, 1},    {"more", 3, 0},
                          // The game server counts a scene's step by itself, and the client takes its word.
                          {"searched", 1, 1}, {"searched", 1, 1}};
    for (const auto& [uid, change, after] : cases) {
        apply({{uid, change}});
        EXPECT_EQ(player.getScalar(uid), after) << uid << " " << change;
    }
    EXPECT_THAT(loggedErrors(), IsEmpty());
}

TEST_F(Rewards, AQuestTakesItsBaselineAndDeadlineFromEitherSide) {
    player.setScalar("WOOD", 10);
    // The baseline of 10, sent as text, arrives together with the quest and 2 more WOOD. Progress
    // is what lies above the baseline: 12 - 10 = 2. START_EPOCH is divided by 1000 because the
    // deadline is in seconds, and 60 is the quest's duration.
    apply({{"Q0_more", "10"}, {"q", "1"}, {"q_endTime", START_EPOCH / 1000 + 60}, {"WOOD", 2}});

    EXPECT_EQ(player.getScalar("q_endTime"), START_EPOCH / 1000 + 60);
    EXPECT_EQ(player.getScalar("more"), 2);
    EXPECT_THAT(loggedErrors(), IsEmpty());

    // The quest ends in the same delta that brings more WOOD, and that WOOD no longer counts
    // towards its step.
    apply({{"FINISH_QUEST:q", 1}, {"WOOD", 2}});
    EXPECT_EQ(player.getScalar("more"), 2);
    EXPECT_FALSE(player.quests().hasQuest("q"));
}

TEST_F(Rewards, ABadKeyCostsOnlyItself) {
    for (const std::string key : {"NPC_REWARD:x", "EMIT:mill", "PANTO:mill", "SCALE_AVATAR:baker",
                                  "GOTO:nowhere", "SWAP:place1,17,mill,b", "ATTACH:place1,17,mill,b"}) {
        SCOPED_TRACE(key);
        // Errors, steps and gold add up over the loop, so each round compares with the counts
        // taken just before it.
        const auto errors = loggedErrors().size();
        const auto steps = stepsAskedFor().size();
        const auto gold = player.getScalar("GOLD");
        // The faulty key travels between two good ones. It has to log exactly one error while the
        // gold and the sequence step still go through.
        apply({{"SEQ:tale", -1}, {key, 1}, {"GOLD", 1}});

        EXPECT_EQ(loggedErrors().size(), errors + 1);
        EXPECT_EQ(player.getScalar("GOLD"), gold + 1);
        EXPECT_EQ(stepsAskedFor().size(), steps + 1);
    }
}

TEST_F(Rewards, LateKeysSeeTheRestOfTheDelta) {
    struct Window : IModifyReward {
        std::string_view getPrefix() const override { return "UI("; }
        // Running late puts this modifier after the plain scalars. It reads GOLD from the model,
        // so it sees 50 although its own key was listed first; run in turn, it could still have
        // read 0.
        bool isRunLater() const override { return true; }
        void handleReward(RewardContext&) override {
            gold = Model::instance().playerData().getScalar("GOLD");
        }
        double gold = 0;
    };
    const auto window = std::make_shared<Window>();
    handler.registerRewardModifier(window);
    apply({{"UI(MARKET)", 1}, {"GOLD", 50}});
    EXPECT_EQ(window->gold, 50);
}

TEST_F(Rewards, ASequenceWaitsForItsEffect) {
    // The effect in the same delta holds the sequence back, so no step is asked for yet. The next
    // delta lets "tale" go, while "other" is not asked for at that point.
    apply({{"SEQ:tale", 3}, {"EMIT:mill()", 1}});
    EXPECT_THAT(stepsAskedFor(), IsEmpty());
    apply({{"SEQ:other", 2}});
    EXPECT_THAT(stepsAskedFor(), ElementsAre("tale"));

    // The stored list names two sequences, and resuming asks only for the first of them.
    player.clientData().setStringData("userSequenceRewards", "other,next", false);
    RewardModule::instance().playerSequenceReward().resume();
    EXPECT_THAT(stepsAskedFor(), ElementsAre("tale", "other"));
}

TEST_F(Rewards, ABucketIsGoneAsSoonAsItIsCollected) {
    apply({{"bucket:place1:mill:5*GOLD", 1}});
    EXPECT_TRUE(buckets.targetHasBucket("place1", "mill"));
    // The bucket goes as soon as the command is sent: no reply is given here, and it is already
    // gone.
    buckets.rewardBucket("mill");
    EXPECT_FALSE(buckets.targetHasBucket("place1", "mill"));
    EXPECT_THAT(commands.sent("player.place.avatar.bucketReward", "targetId"), ElementsAre("mill"));
}

// The three rewards fall due at 6 s, at 1 + 3 = 4 s and at 1 + 9 = 10 s. Nothing is sent by 3.9 s
// and one command by 4.1 s. The later times pass without another, so a later reward must neither
// push back the timer nor add a second one.
TEST_F(Rewards, TheEarliestDelayedRewardSetsTheTimer) {
    apply({{"bucket:_delayed_reward_:", 6000}});
    runFor(1s);
    apply({{"bucket:_delayed_reward_:", 3000}});
    apply({{"bucket:_delayed_reward_:", 9000}});
    runFor(2900ms);
    EXPECT_THAT(commands.sent("player.delayedreward.apply"), IsEmpty());
    runFor(200ms);
    EXPECT_EQ(commands.sent("player.delayedreward.apply").size(), 1u);
    runFor(10s);
    EXPECT_EQ(commands.sent("player.delayedreward.apply").size(), 1u);
}

TEST_F(Rewards, TimedActionsEndOnTheirOwnTimers) {
    const auto timeLeft = [this](const char* character) {
        return buckets.getBucketActionTimeRemaining(PlayerBuckets::NPC_BARN_RAISING_STRING, character);
    };
    // The key holds place, character and action, and the value is the time in milliseconds. -1
    // means no time limit, and an empty action makes no bucket at all.
    apply({{"bucket:_npc_barn_raising_:baker:bread", 5000},
           {"bucket:_npc_barn_raising_:smith:nails", -1},
           {"bucket:_npc_barn_raising_:miller:", 1}});
    runFor(2s);
    EXPECT_NEAR(timeLeft("baker"), 3000, 20);
    EXPECT_EQ(timeLeft("smith"), PlayerBuckets::UNTIMED);
    EXPECT_FALSE(buckets.targetHasBucket(PlayerBuckets::NPC_BARN_RAISING_STRING, "miller"));

    // 5.1 s have now passed, just beyond the baker's 5 s. Only that action is removed, and the
    // untimed one stays.
    runFor(3100ms);
    EXPECT_THAT(commands.sent("player.place.avatar.bucketAction.remove", "actionId"), ElementsAre("bread"));
    EXPECT_TRUE(buckets.targetHasBucket(PlayerBuckets::NPC_BARN_RAISING_STRING, "smith"));
}

} // namespace
} // namespace mirel::model
