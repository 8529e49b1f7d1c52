/*
 * Follows quest conditions from the event that advances them to the commands that report them.
 * startQuest loads a quest with its steps and hands it to the ConditionManager; events then reach
 * the manager through its user... methods or through changes of player scalars. Progress is kept
 * in the scalar named after the step, and the quest's own scalar holds its state. The commands
 * recorded by the base fixture show which steps were resolved and which quests validated.
 */
#include "ModelTest.h"

#include "model/condition/ConditionManager.h"
#include "model/content/QuestType.h"

namespace mirel::model {
namespace {

class Conditions : public ModelTest {
protected:
    Conditions() {
        loadContent(
            R"({"PlayerScalar": [{"uid": "EGG", "tags": ["@FOOD"]}, {"uid": "PIE", "tags": ["@FOOD"]}],
                        "Buildable": [{"uid": "mill", "tags": ["@SHOP"]}]})");
    }

    // The content must be loaded before the quest is looked up, and the quest's scalar is set to 1
    // to mark it as running. Returns false when addBatch gives null, as it does when the only step
    // belongs to another place. The conditions may be empty if an earlier call has loaded them.
    bool startQuest(const std::string& uid, std::string_view steps, std::string_view conditions) {
        loadContent(
            fmt::format(R"({{"Quest": [{{"uid": "{}", "[steps@Condition]": "{}"}}], "Condition": [{}]}})",
                        uid, steps, conditions));
        player.setScalar(uid, 1);
        return tracker.addBatch(model.questCodec().getQuest(uid)) != nullptr;
    }

    Strings resolved() const { return commands.sent("player.condition.resolve", "conditionId"); }
    Strings validated() const { return commands.sent("player.quest.validate", "questId"); }

    // The base class is built first, so its model is ready when this reference is bound.
    ConditionManager& tracker = model.conditionManager();
};

TEST_F(Conditions, EachTypeCountsItsOwnEventsAndResolvesOnce) {
    struct Case {
        const char* type;
        const char* key;
        std::function<void()> event;
    };
    const auto gain = [this](const char* uid) { return [this, uid] { model.addPlayerScalar(uid, 1); }; };
    const Case cases[] = {
        {"ITEM", "GOLD", gain("GOLD")},
        {"ITEM", "@FOOD", gain("PIE")},
        {"ADD_MORE", "WOOD", gain("WOOD")},
        {"BUILDING_PLACE", "@SHOP", [this] { tracker.userPlacedBuilding("mill"); }},
        {"BUILDING_BOOST", "mill", [this] { tracker.userBoostedBuilding("mill"); }},
        {"BUILDING", "mill", [this] { tracker.userCompletedBuilding("mill"); }},
        {"USE", "mill", [this] { tracker.userUsed("mill"); }},
        {"USE_END", "mill", [this] { tracker.userEndedUse("mill"); }},
        {"SEQ_END", "grind", [this] { tracker.userEndedSequence("grind"); }},
        {"CRAFT", "mill:flour", [this] { tracker.userCraftedItem("mill:flour"); }},
    };
    Strings steps;
    for (const auto& [type, key, event] : cases) {
        // The plain auto makes a copy, so the name stays valid when the vector grows in a later
        // round.
        const auto step = steps.emplace_back(fmt::format("s{}", steps.size()));
        // This type counts only what is gained after a starting amount kept under Q0_ and the
        // step's uid. With 10 as that amount and 10 WOOD in hand, the first gain to 11 counts as
        // 1.
        if (type == std::string_view("ADD_MORE")) {
            player.setScalar(key, 10);
            player.setScalar("Q0_" + step, 10);
        }
        startQuest("q_" + step, step,
                   fmt::format(R"({{"uid": "{}", "type": "{}", "key": "{}", "count": 2}})", step, type, key));
    }
    for (std::size_t index = 0; index < steps.size(); ++index) {
        SCOPED_TRACE(cases[index].type);
        // Each value is checked before the next event fires. The third event finds the step at its
        // count of 2 and must not raise it. All quests run from the start, so an event that also
        // advanced a later step would show up at that step's check for 0.
        for (const double count : {0, 1, 2, 2}) {
            EXPECT_EQ(player.getScalar(steps[index]), count);
            EXPECT_EQ(player.getScalar("q_" + steps[index]), count == 2 ? 4 : 1);
            cases[index].event();
        }
    }
    EXPECT_EQ(resolved(), steps);
    EXPECT_EQ(validated().size(), steps.size());
}

TEST_F(Conditions, ARequirementCountsRewardsThatAreStillFlying) {
    startQuest("q", "s", R"({"uid": "s", "type": "REQUIREMENT", "key": "2*GOLD 5<LEVEL", "count": 1})");
    player.setScalar("GOLD", 2);
    player.debit("GOLD", 2);
    player.setScalar("LEVEL", 5);
    // The debited GOLD still satisfies 2*GOLD. Only the level holds the step back, because 5<LEVEL
    // is strict and needs 6.
    EXPECT_THAT(resolved(), IsEmpty());
    player.setScalar("LEVEL", 6);
    EXPECT_THAT(resolved(), ElementsAre("s"));
}

TEST_F(Conditions, AStepThatAnotherCompletesInMidWalkResolvesOnce) {
    startQuest("q", "a b", R"({"uid": "a", "type": "ITEM", "key": "GOLD", "count": 1},
                              {"uid": "b", "type": "REQUIREMENT", "key": "GOLD a", "count": 1})");
    player.setScalar("GOLD", 1);
    // Completing a also meets the last requirement of b, so b is reported before a is. The walk
    // must not report b a second time.
    EXPECT_THAT(resolved(), ElementsAre("b", "a"));
    EXPECT_THAT(validated(), ElementsAre("q"));
}

TEST_F(Conditions, QuestsThatShareAConditionShareItsCount) {
    startQuest("q1", "s", R"({"uid": "s", "type": "USE", "key": "mill", "count": 2})");
    // The condition is already loaded, so none is passed. Both quests follow the same step: two
    // uses complete it, it is resolved once, and each quest is validated.
    startQuest("q2", "s", "");
    EXPECT_THAT(tracker.getConditionUIDsByProgressType("USE", "mill"), ElementsAre("s"));
    tracker.userUsed("mill");
    EXPECT_EQ(player.getScalar("s"), 1);
    tracker.userUsed("mill");
    EXPECT_THAT(resolved(), ElementsAre("s"));
    EXPECT_THAT(validated(), ElementsAre("q1", "q2"));
}

TEST_F(Conditions, StepsThatWereDoneOrAreSkippedAreNotResolved) {
    player.setScalar("a", 1);
    startQuest("q", "a b", R"({"uid": "a", "type": "USE", "key": "mill", "count": 1},
                              {"uid": "b", "type": "USE", "key": "mill", "count": 5})");
    // Skipping fills the step to its full count of 5 without a resolve command. Step a had reached
    // its count before the quest began, so the quest is now complete and gets validated.
    tracker.skipStep("b");
    EXPECT_EQ(player.getScalar("b"), 5);
    EXPECT_THAT(resolved(), IsEmpty());
    EXPECT_THAT(validated(), ElementsAre("q"));
}

TEST_F(Conditions, StepsCountOnlyInTheirPlace) {
    EXPECT_FALSE(startQuest("far", "a",
                            R"({"uid": "a", "type": "USE", "key": "mill", "count": 9, "location": "cave"})"));
    EXPECT_TRUE(startQuest("both", "a b", R"({"uid": "b", "type": "USE", "key": "mill", "count": 9})"));
    EXPECT_THAT(tracker.getConditionUIDsByProgressType("USE", "mill"), ElementsAre("b"));
    // The fixture starts in place1, where only the step without a location is tracked. Changing
    // the place adds a to the running quest.
    model.placeModel().setCurrentPlace("cave");
    EXPECT_THAT(tracker.getConditionUIDsByProgressType("USE", "mill"), ElementsAre("a", "b"));
    // Nothing remains for the quest far either: it was turned away in place1, and the move did not
    // bring it in.
    tracker.removeBatch(model.questCodec().getQuest("both"));
    EXPECT_THAT(tracker.getConditionUIDsByProgressType("USE", "mill"), IsEmpty());
}

TEST_F(Conditions, SetupTracksStartConditionsButNotExpiredQuests) {
    loadContent(
        R"({"Quest": [{"uid": "later", "startCondition": "5<LEVEL"}, {"uid": "timed", "duration": 60, "[steps@Condition]": "s"}],
                    "Condition": [{"uid": "s", "type": "USE", "key": "mill", "count": 1}]})");
    player.setScalar("timed", 1);
    // The end time is in seconds and lies one second before the model's zero time, so the quest
    // has already expired.
    player.setScalar("timed_endTime", START_EPOCH / 1000 - 1);
    // A second round after a reset must leave the same result as the first, without resolving a
    // step twice.
    for (int load = 0; load < 2; ++load) {
        tracker.reset();
        tracker.setupQuests();
    }
    EXPECT_THAT(tracker.getConditionUIDsByProgressType("USE", "mill"), IsEmpty());
    // A start condition is tracked as a made-up step whose reward is the quest itself. Once it
    // resolves, the validate command carries gatedMaster instead of a quest's uid.
    EXPECT_THAT(model.questStepCodec().getQuestStep("start_condition_later").reward, ElementsAre("1*later"));

    player.setScalar("LEVEL", 6);
    EXPECT_THAT(resolved(), ElementsAre("start_condition_later"));
    EXPECT_THAT(validated(), ElementsAre("gatedMaster"));
}

} // namespace
} // namespace mirel::model
