/*
 * Checks that changes made by the rules are merged, stored and taken back as one unit. Each
 * transact runs a rule in a command context of its own and then either flushes the log or clears
 * it. Where a test calls restart, the state it reads afterwards comes from the file, not from
 * memory.
 */
#include "localserver/LocalServerTest.h"

#include "core/localserver/dao/DaoFactory.h"

namespace mirel::localserver {
namespace {

using testing::ElementsAre;

struct JournalTest : LocalServerTest {
    // The layouts must be set before play(), which writes them out and enters the place. The tests
    // address the hut as object 1 and the cat as 2.
    void SetUp() override {
        layouts = json(R"({"place1": {"width": 4, "height": 4, "objects": [{"buildableUID": "HUT"}],
                                      "avatars": [{"avatarUID": "CAT"}]}})");
        play();
    }
};

TEST_F(JournalTest, MergesTheChangesOfAScalarForTheFileAndForTheDelta) {
    struct Case {
        const char* steps;
        double held;
        Value delta;
    };
    // Each case starts from 10: + adds, = sets, m adds a mock and x removes. The delta reports
    // additions but no set value: "=2 +3" holds 5 and reports 3, while "+3 =2" reports nothing. A
    // mock leaves the held amount alone and replaces the reported one, so "+3 m1" holds 13 and
    // reports 1. Numbers that are not finite change nothing.
    const Case cases[] = {
        {"+3 +4", 17, "7"},    {"+5 +-5", 10, "0"}, {"=2", 2, {}},    {"+3 =2", 2, {}},
        {"=2 +3", 5, "3"},     {"x +3", 3, "3"},    {"+3 x", 0, {}},  {"m1 m2", 10, "2"},
        {"+3 m1", 13, "1"},    {"=7 m7", 7, "7"},   {"+NaN", 10, {}}, {"=Infinity", 10, {}},
        {"+0.5", 10.5, "0.5"},
    };
    for (const auto& [steps, held, delta] : cases) {
        give("GOLD", 10);
        const ServiceResult result = transact([steps = steps] {
            for (const std::string& step : split(steps, " ")) {
                const double number = toNumber(step.substr(1));
                if (step[0] == '+')
                    player().scalars().add("GOLD", number);
                else if (step[0] == '=')
                    player().scalars().set("GOLD", number);
                else if (step[0] == 'm')
                    player().scalars().addMock("GOLD", number);
                else
                    player().scalars().remove("GOLD");
            }
        });
        EXPECT_EQ(scalar("GOLD"), held) << steps;
        EXPECT_EQ(result.delta["scalars.GOLD"], delta) << steps;
    }
}

TEST_F(JournalTest, KeepsEveryListEntryInOrderAndRemovesOneAtATime) {
    transact([] {
        for (const char* reward : {"A", "B", "A", "C"}) {
            player().buckets().addToLocationBucket("place.2", reward);
            player().buckets().addToLocationBucket("place1:CAT", reward);
            place().getObjectByUid(1)->addModuleParam(reward);
        }
    });
    // A second transaction, so that the removals meet entries that are already stored. One "A"
    // goes and the later one stays: A B A C becomes B A C.
    transact([] {
        player().buckets().removeBucketReward("place.2", "A");
        player().buckets().removeTargetBucket("place1", "CAT");
        player().buckets().addToLocationBucket("place1:CAT", "D");
        place().getObjectByUid(1)->removeModuleParam("A");
        place().getObjectByUid(1)->removeModuleParam("B");
        place().getObjectByUid(1)->addModuleParam("B");
    });
    restart();
    EXPECT_THAT(player().buckets().getLocationBucket("place.2"), ElementsAre("B", "A", "C"));
    EXPECT_THAT(player().buckets().getTargetBucket("place1", "CAT"), ElementsAre("D"));
    EXPECT_THAT(place().getObjectByUid(1)->moduleParams(), ElementsAre("A", "C", "B"));
}

TEST_F(JournalTest, AFailureTakesEveryKindOfChangeBack) {
    // Stored beforehand, so that the failing transaction has an entry to remove and must bring it
    // back.
    transact([] { player().buckets().addToLocationBucket("place2", "A"); });
    const Value before = stateInMemory();
    const auto changeEverything = [] {
        player().scalars().add("GOLD", 3);
        player().scalars().remove("CP_place1");
        player().clientStorage().setNumber("volume", 3);
        player().buckets().removeBucketReward("place2", "A");
        player().buckets().addToLocationBucket("place3", "B");
        place().setNewTilesRevealed({1});
        place().questDiscoveriesFound().push("CAVE");
        place().getObjectByUid(1)->setEndActionStateTime(1'700'000'123);
        place().getObjectByUid(1)->addModuleParam("CRAFTING:PIE");
        AbstractService::places().removeAvatar(2);
        AbstractService::places().addDecal("PATH", 1.5, 2);
        AbstractService::places().removeBuildable(AbstractService::places().addBuildable("SHED").uid());
    };

    transact([&] {
        changeEverything();
        AbstractService::places().removeBuildable(1);
        AbstractService::fail(GameStatus::ERROR);
    });
    EXPECT_EQ(stateInMemory(), before);
    // The same changes without the failure do alter the state, which proves that the equality
    // above was not due to changes without effect.
    EXPECT_TRUE(transact(changeEverything).isSuccess());
    EXPECT_NE(stateInMemory(), before);
}

TEST_F(JournalTest, ANewObjectIsStoredInThePlaceThatHoldsItWhateverPlaceTheCommandNames) {
    transact([] {
        AbstractService::setPlaceId("elsewhere");
        AbstractService::places().addBuildable("SHED");
    });
    restart();
    EXPECT_EQ(place().objects().size(), 2);
}

TEST_F(JournalTest, RevealsOnlyTilesOfThePlace) {
    // The place has 4 by 4 tiles, numbered 0 to 15, so of these just 0 and 9 count.
    transact([] { place().setNewTilesRevealed({0, 9, -1, 16, 1e18, NOT_A_NUMBER}); });
    EXPECT_EQ(place().revealedTiles(), "gEA=");
}

TEST_F(JournalTest, NamesFromOutsideTheSchemaNeverReachAStatement) {
    // Names of tables and columns cannot be bound as values in SQL but become part of the
    // statement's text, so unknown ones have to be refused before that.
    EXPECT_THROW(DaoFactory::getDao("cellar.1"), std::logic_error);
    EXPECT_THROW(DaoFactory::getDao("buildable_model.1").update("buildable_model.1", {{"x = 1 --", 1}}),
                 std::logic_error);
    EXPECT_THROW(DaoFactory::getDao("decals_model").remove("decals_model.1", {}), std::logic_error);
}

} // namespace
} // namespace mirel::localserver
