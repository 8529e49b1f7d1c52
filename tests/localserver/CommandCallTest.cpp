/*
 * Checks how commands pass through the queue of the local server: their order, the effect of a
 * failure, who may send what and when a network is needed. playerCommand builds a call, call()
 * queues it, and a later point in the frame runs it and hands the reply to the callbacks. Tests
 * that use playerCommand directly run the frames themselves, while send waits for the answer and
 * also compares memory with the file. The last tests throw values of many kinds at all actions of
 * the CommandFactory.
 */
#include "localserver/LocalServerTest.h"

#include "core/localserver/CommandFactory.h"
#include "core/localserver/CommandQueue.h"
#include "core/vexlin/ServerCommunicationManager.h"
#include "foundation/Properties.h"
#include "loading/WebConnectionTester.h"
#include "model/Model.h"

#include <functional>
#include <random>

namespace mirel::localserver {
namespace {

using shell::playerCommand;
using testing::ElementsAre;

struct CommandCallTest : LocalServerTest {};

TEST_F(CommandCallTest, RunsInOrderAtTheEndOfTheFrameThatQueuedThemAndOutlivesItsSender) {
    play();
    Strings answered;
    // The function refers to itself, so that a callback can queue the next command. It and the
    // list are captured by reference and must live until the frames below have run.
    std::function<void(const std::string&)> store = [&](const std::string& value) {
        playerCommand("player.client.store.string")
            ->param("contentKey", "key")
            .param("value", value)
            .call()
            .onSuccess(this, [&](const Reply& reply) {
                answered.push_back(reply.result.toText());
                // A reply that queues the next command: the chain goes on in the same frame.
                if (reply.result.toText() == "b")
                    store("d");
            });
    };
    for (const std::string value : {"a", "b", "c"})
        store(value);
    EXPECT_TRUE(answered.empty());
    runFrames();
    // "d" is queued when the answer to "b" comes. "c" is already waiting by then, so "d" runs
    // after it.
    EXPECT_THAT(answered, ElementsAre("a", "b", "c", "d"));
    EXPECT_FALSE(CommandQueue::instance().isBusy());
}

TEST_F(CommandCallTest, AChainWithoutEndStillLetsFramesPass) {
    play();
    int answered = 0;
    std::function<void()> again = [&] {
        playerCommand("player.client.store.string")
            ->param("contentKey", "key")
            .param("value", "again")
            .onSuccess(this,
                       [&] {
                           ++answered;
                           again();
                       })
            .call();
    };
    again();
    runFrames();
    // Each answer queues another command, so without this limit the frame would never end. The
    // chain is not broken by it: the next frame takes up the rest and answers as many again.
    EXPECT_EQ(answered, CommandQueue::MOST_STARTED_A_FRAME);
    runFrames();
    EXPECT_EQ(answered, 2 * CommandQueue::MOST_STARTED_A_FRAME);
}

TEST_F(CommandCallTest, AnUnclaimedFailureStopsTheQueueForGood) {
    play();
    // send claims the failure by returning true from its callback, so the queue goes on and the
    // login after it succeeds.
    EXPECT_THAT(send("player.purchasecollection"), FailsWith(GameStatus::ERROR));
    succeed("player.login");

    // Returning false leaves the failure unclaimed. Neither the purchase already queued behind it
    // nor the one sent a second later runs, so the scalar stays 0.
    playerCommand("player.purchasecollection")->onFailure(this, [] { return false; }).call();
    playerCommand("player.iap.record")->call();
    runFor(1s);
    playerCommand("player.iap.record")->call();
    runFor(1s);
    EXPECT_EQ(scalar("IAP_PURCHASES"), 0);
    EXPECT_TRUE(CommandQueue::instance().isBusy());
}

TEST_F(CommandCallTest, RefusesUnknownActionsAndCheatsOfPlayers) {
    play();
    // A name has to match exactly, in its case and without a trailing space. The throw comes while
    // the call is built, before anything is queued.
    for (const char* action : {"player.minigame.hog.start", "Player.get", "player.get "})
        EXPECT_THROW(playerCommand(action), std::runtime_error) << action;

    // This has to follow play(), because launch() switches the developer mode on.
    shell::Properties::instance().developer = false;
    for (const char* action : {"cheat.player.setScalar", "test.player.content.reset"})
        EXPECT_THAT(send(action, R"({"scalar": "GOLD", "value": 9})"),
                    FailsWith(GameStatus::NOT_ALLOWED_IN_PRODUCTION));
    EXPECT_EQ(scalar("GOLD"), 0);
    succeed("sql.createSchema");
}

TEST_F(CommandCallTest, OnlyANewPlayerNeedsANetworkUnlessTheContentInsists) {
    // The manager is given the address of this local object, so it must outlive the frames that
    // may ask it.
    struct NoNetwork : loading::ITestWebConnection {
        void testConnection(Callback<void(bool)> callback, const std::string&) override { callback(false); }
    } tester;
    play();
    vexlin::ServerCommunicationManager::instance().setConnectionTester(&tester);
    const auto recordPurchase = [&] {
        playerCommand("player.iap.record")->setIsHandleReward(false).call();
        runFrames(3);
        return scalar("IAP_PURCHASES");
    };

    // The total tells which calls ran. Without a network the first is dropped, not put off: once
    // nuf_complete is set the total becomes 1, not 2. With ALWAYS_ONLINE the third is refused
    // again and the total stays at 1.
    EXPECT_EQ(recordPurchase(), 0);
    model::Model::instance().playerData().setScalar("nuf_complete", 1);
    EXPECT_EQ(recordPurchase(), 1);
    model::Model::instance().constantCodec().getConstant("ALWAYS_ONLINE").string = "1";
    EXPECT_EQ(recordPurchase(), 1);
}

/// Throws every action of the table at the server, with values of every kind for every argument that any
/// command reads. The fixture compares memory and file after each.
class AnyCommandTest : public LocalServerTest {
protected:
    AnyCommandTest() {
        content = R"({
            "PlayerScalar": [{"uid": "GOLD", "bag": "scalars", "defaultAmount": 500}],
            "Buildable": [{"uid": "HUT", "[cost]": "3*GOLD"}],
            "Consumable": [{"uid": "APPLE", "[cost]": "2*GOLD", "invMax": 3}],
            "Collection": [{"uid": "FRUIT", "[items]": "APPLE"}]})";
        // GONE and NOBODY have no row in the content above, so the place also holds things of
        // unknown type.
        layouts = json(R"({
            "place1": {"width": 8, "height": 8, "objects": [{"buildableUID": "HUT"}, {"buildableUID": "GONE"}],
                       "avatars": [{"avatarUID": "NOBODY"}]},
            "place2": {"objects": [{"buildableUID": "HUT"}]}})");
        config.set("serverUrl", "file:///nowhere");
    }

    // pick is called anew for each name, so a random one mixes values within a command, while a
    // constant one gives all arguments the same.
    static Value argsOf(const std::function<Value()>& pick) {
        static const Strings NAMES = split(
            "actionId avatarId behaviorId buildableId buildableUid changes completedRepeatables "
            "conditionCheck "
            "conditionId contentKey conversationId craftingRecipeUid destroyObjId finished giftUID isRotated "
            "locations miniMarketId miniMarketItemId monetizationRecords movieClipId noticeId numOpenTiles "
            "objectId "
            "objectUID patches placeId productId purchaseHistory qorvRecords quantity questExploration "
            "questId "
            "questUID repeatableID rewardUID scalar targetId targetObjId transactionId tutBoost uid value x "
            "y",
            " ");
        Value args;
        for (const std::string& name : NAMES)
            args.set(name, pick());
        return args;
    }

    // The text with a zero byte needs its length of 5 spelled out, as it would otherwise end after
    // "nul".
    const Value::List absurd{{},
                             "",
                             true,
                             -1,
                             1,
                             0.1,
                             1e300,
                             NOT_A_NUMBER,
                             -INFINITE,
                             "_instance_",
                             "a.b:c,d*e|f",
                             "x*GOLD",
                             "'); DROP TABLE scalars_model;--",
                             std::string("nul\0\xff", 5),
                             json(R"([1, null, {"transactionId": [], "reward": {"a": 1}}])"),
                             json(R"({"a": {}})")};
    // Mostly names and ids that exist in the content and layouts above, so that commands get past
    // their first checks and change something.
    const Value::List plausible{1,       2,        3,        4,        "GOLD",    "HUT",           "APPLE",
                                "FRUIT", "place1", "place2", "GOLD:3", "t:1:2:3", "place2:2*APPLE"};
};

TEST_F(AnyCommandTest, AbsurdArgumentsGiveAStatusWithOrWithoutAPlayerAndAPlace) {
    for (const std::string& action : CommandFactory::actions()) {
        boot();
        send(action, argsOf([] { return 1; }));
        shutDown();
    }
    play();
    for (const std::string& action : CommandFactory::actions()) {
        for (const Value& value : absurd) {
            const Value before = stateInMemory();
            const Reply reply = send(action, argsOf([&] { return value; }));
            EXPECT_NE(reply.status, GameStatus::COMMAND_NO_RETRY.getCode()) << action << " " << value;
            if (reply.status != 0) {
                // A command may fail at any point of its work, but then it must have taken back
                // what it had changed until then.
                EXPECT_EQ(stateInMemory(), before) << action << " " << value;
            }
        }
    }
}

TEST_F(AnyCommandTest, MemoryEqualsTheFileAfterAnySequence) {
    std::mt19937 chance(7);
    // The fixed seed makes a failure repeatable with the same build. Four of five arguments are
    // plausible on average, and the loop stops at the first failure, so that the last command sent
    // is the one to look at.
    const auto anyOf = [&](const auto& items) { return items[chance() % items.size()]; };
    play();
    for (int i = 0; i < 1000 && !HasFailure(); ++i)
        send(anyOf(CommandFactory::actions()),
             argsOf([&] { return anyOf(chance() % 5 ? plausible : absurd); }));

    const Value before = stateInMemory();
    restart();
    EXPECT_EQ(stateInMemory()["scalars"], before["scalars"]);
    EXPECT_EQ(stateInMemory()["place"]["objects"], before["place"]["objects"]);
}

} // namespace
} // namespace mirel::localserver
