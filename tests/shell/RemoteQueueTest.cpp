/*
 * Sends player commands through the real queue to a server made of one reply file, and checks when
 * batches leave, what becomes of each call and how the server clock is set. A test writes the
 * reply with serve(), queues commands with batch() or call(), and lets game time pass with
 * runFor() or settle(). It then looks at the outcomes noted by the callbacks and at the batches
 * found in the log. The reply must be in place before the batch leaves, and the log level must let
 * the queue's lines through, as they are the only record of what was sent.
 */
#include "core/CommandCallManager.h"
#include "core/vexlin/CommandQueue.h"
#include "core/vexlin/ServerCommunicationManager.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "model/Model.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Time.h"
#include "support/GameTest.h"

#include <fmt/format.h>

#include <ranges>

namespace mirel::vexlin {
namespace {

using namespace testing;
using shell::Reply;

/// The server is a file: whatever it holds when a batch leaves is that batch's reply.
class RemoteQueueTest : public GameTest {
protected:
    // Resetting the liveness countdown keeps a login from being put ahead of the first call, which
    // would upset the batch sizes. The default reply has 20 good answers, enough for the largest
    // batch here, which has 16 commands.
    RemoteQueueTest() {
        shell::Properties::instance().setAppConfig(
            Value::map({{"serverMode", "server"}, {"serverUrl", platform::fileAddress(tempDir())}}));
        Log::setLevel(Log::INFO);
        shell::CommandCallManager::instance().resetLivenessCountdown();
        serve(Value::map({{"data", Value::List(20, json(R"({"status": 0})"))}}));
    }

    // Replaces the whole reply. The path below the temporary folder is the one that the queue asks
    // for under the configured server address.
    void serve(const Value& reply) {
        ASSERT_TRUE(platform::writeFile(tempDir() + "/tessark/batch/json", toJson(reply)));
    }

    /// A call that notes what becomes of it.
    std::shared_ptr<shell::ICommandCall> command(const std::string& action, bool claims = false) {
        // Both callbacks are tied to the fixture. Returning true on failure claims it, which keeps
        // the queue from treating it as a desync.
        auto call = shell::playerCommand(action);
        call->onSuccess(this, [this, action] { outcomes.push_back(action + " ok"); });
        call->onFailure(this, [this, action, claims](const Reply& reply) {
            outcomes.push_back(fmt::format("{} {}", action, reply.status));
            return claims;
        });
        return call;
    }

    // Gives what follows the prefix, so the sending of ten commands reads "100 with 10 commands:".
    // Lines from earlier in the same test are included.
    static Strings logged(std::string_view prefix) {
        Strings lines;
        for (const LogEntry& entry : Log::getAllLogEntries()) {
            if (entry.message.starts_with(prefix))
                lines.emplace_back(entry.message.substr(prefix.size()));
        }
        return lines;
    }
    static Strings batches() { return logged(">>>>>  Sending batch "); }

    // Lets the game run until the queue has nothing left to do, including batches that form while
    // it waits.
    void settle() {
        ASSERT_TRUE(runUntil([] { return !ServerCommunicationManager::instance().commandQueue().isBusy(); }));
    }

    static VexlinContext& context() { return ServerCommunicationManager::instance().context(); }

    Strings outcomes;
};

TEST_F(RemoteQueueTest, TenCallsWaitForFiveQuietSecondsAndTheEleventhSendsAtOnce) {
    for (int count = 0; count < 10; ++count) {
        command("a")->batch();
        // Each new call starts the five seconds again. After the tenth, 4.9 seconds pass without a
        // batch, and the 0.2 added below make 5.1.
        runFor(4900ms);
    }
    EXPECT_THAT(batches(), IsEmpty());
    runFor(200ms);
    EXPECT_THAT(batches(), ElementsAre("100 with 10 commands:"));

    settle();
    // No time passes in this loop, so it is the count going past ten that sends the batch.
    for (int count = 0; count < 11; ++count)
        command("b")->batch();
    EXPECT_EQ(batches().back(), "101 with 11 commands:");
}

TEST_F(RemoteQueueTest, OneBatchIsInFlightAndAllThatWaitedFollowTogether) {
    // The call made from within the success callback joins those already waiting: 15 "later" and
    // one "answer" make the second batch of 16, with "answer" last.
    command("first")->onSuccess(this, [this] { command("answer")->call(); }).call();
    for (int count = 0; count < 15; ++count)
        command("later")->call();
    EXPECT_THAT(batches(), SizeIs(1));
    settle();
    EXPECT_THAT(batches(), ElementsAre("100 with 1 commands:", "101 with 16 commands:"));
    EXPECT_EQ(outcomes.back(), "answer ok");
}

TEST_F(RemoteQueueTest, AnUnclaimedFailureDesyncsAndDropsTheRest) {
    // Answers go to commands by position. The 7 is claimed by "b", the 9 is not claimed by "c",
    // and "d" hears nothing although its own status is 0.
    serve(json(R"({"data": [{"status": 0}, {"status": 7}, {"status": 9}, {"status": 0}]})"));
    command("a")->batch();
    command("b", true)->batch();
    command("c")->batch();
    command("d")->call();
    command("waiting")->call();
    runFor(10s);
    // Called after the desync, so it is never sent, and neither is "waiting", which was held back
    // by the batch in flight.
    command("late")->call();
    runFor(10s);

    EXPECT_THAT(outcomes, ElementsAre("a ok", "b 7", "c 9"));
    EXPECT_TRUE(context().isDesynced());
    EXPECT_THAT(batches(), SizeIs(1));
}

TEST_F(RemoteQueueTest, RubbishFailsTheCallsWithoutADesync) {
    // A bare number, an object without data and data that is no list each fail the call with
    // status -1, and the queue goes on working.
    for (const char* rubbish : {"7", "{}", R"({"data": "yes"})"}) {
        serve(json(rubbish));
        command("a")->call();
        settle();
    }
    EXPECT_THAT(outcomes, ElementsAre("a -1", "a -1", "a -1"));
    EXPECT_FALSE(context().isDesynced());

    serve(json(R"({"data": [{"status": 0}]})"));
    command("b")->batch();
    command("c")->call();
    // One answer for two commands is an error rather than a failed call. Commands count from 0, so
    // the one left without data is #1.
    EXPECT_THAT([&] { settle(); }, ThrowsMessage<std::exception>(HasSubstr("data for command #1")));
}

TEST_F(RemoteQueueTest, TheFirstNumberSetsTheClockForGood) {
    auto& clock = context().serverTimeManager();
    // Until a reply sets it, the clock runs 61 seconds behind the device: 1700000000 gives
    // 1699999939.
    EXPECT_EQ(clock.curServerTime(), START_EPOCH / 1000 - 61);

    const auto exchange = [&](Value timestamp) {
        serve(json(R"({"data": [{"status": 0}]})").set("serverTimestamp", timestamp));
        command("a")->call();
        settle();
    };
    // A timestamp that is not a number is passed over and leaves the clock open to be set by the
    // next one.
    exchange("soon");
    EXPECT_FALSE(clock.wasTimeSet());
    exchange(1'800'000'000);
    exchange(1'900'000'000);
    // The second, much later number is ignored. The clock is held about a second behind the first,
    // with a second's leeway for the time the replies take.
    EXPECT_NEAR(clock.curServerTime(), 1'800'000'000 - 1, 1);
    EXPECT_NEAR(model::Model::instance().time(), clock.curServerTime() * 1000.0, 1000);

    const auto before = clock.curServerTime();
    model::Model::instance().constantCodec().getConstant("SLOSH_TIME_SECONDS").string = "5";
    model::Model::instance().dispatchEvent(model::Model::COMPLETE);
    // One second was already held back, so a slosh of 5 moves the clock back by 4 more.
    EXPECT_EQ(clock.curServerTime(), before - 4);
}

TEST_F(RemoteQueueTest, OnlyAClockThatDriftsIsWarnedOf) {
    const auto exchange = [&](double timestamp) {
        serve(json(R"({"data": [{"status": 0}]})").set("serverTimestamp", std::floor(timestamp)));
        command("a")->call();
        settle();
    };
    const auto warnings = [] { return logged("handleCommandSuccess() : Client time is more than").size(); };
    // The server's own seconds, as its clock runs with the game's, begun part way into one.
    const double began = START_EPOCH / 1000.0 + 0.95;
    const auto serverNow = [&] { return began + platform::Time::uptimeMs() / 1000; };

    runFor(900ms);
    exchange(serverNow());
    EXPECT_EQ(warnings(), 0U) << "the guess before the first reply is a minute behind on purpose";
    for (int reply = 0; reply < 8; ++reply) {
        // The odd 0.3 seconds shift where in a second each reply falls, so rounding down cuts off
        // a different part each time.
        runFor(13'300ms);
        exchange(serverNow());
    }
    EXPECT_EQ(warnings(), 0U) << "the slosh and whole seconds are no drift";

    // The difference is client minus server, so a server that jumps three seconds ahead is
    // reported as -3.
    exchange(serverNow() + 3);
    EXPECT_EQ(logged("handleCommandSuccess() : Client time is more than one second apart from server time "
                     "reported.  Time difference: "),
              Strings{"-3 seconds"});
}

TEST_F(RemoteQueueTest, ALapsedSessionIsLoggedInAheadOfTheNextCallInItsBatch) {
    // Drops the manager whose countdown the fixture had reset, so that the first call finds no
    // live session.
    shell::CommandCallManager::releaseInstance();
    const Value answer = json(R"({"status": 0, "messages": {"delta": {"scalars.livenessInterval": 30}}})");
    serve(Value::map({{"data", Value::List(2, answer)}}));
    const auto sentWithACall = [&] {
        // The log keeps earlier rounds, so only lines added after this count are read. The action
        // is the last word of its line.
        const std::size_t before = logged("Sending command ").size();
        command("a")->setIsHandleReward(false).call();
        settle();
        Strings actions;
        for (const std::string& line : logged("Sending command ") | std::views::drop(before))
            actions.push_back(line.substr(line.rfind(' ') + 1));
        return actions;
    };

    EXPECT_THAT(sentWithACall(), ElementsAre("player.login", "a"));
    runFor(29s);
    EXPECT_THAT(sentWithACall(), ElementsAre("a"));
    // This makes 31 seconds since the login, past the interval of 30. The call in between did not
    // prolong the session, though its reply carried the same interval.
    runFor(2s);
    EXPECT_THAT(sentWithACall(), ElementsAre("player.login", "a"));
    EXPECT_THAT(batches(), SizeIs(3));
}

TEST_F(RemoteQueueTest, ACallIsSentOnceAndOutlivesItsSender) {
    auto sender = std::make_unique<Tracked>();
    const auto call = command("a");
    call->param("n", 1).param("n", 2).onSuccess(sender.get(), [] { FAIL() << "the sender is gone"; }).call();
    // The sender goes before the reply arrives, so its callback must not run, while the fixture's
    // own callback on the same call still does.
    sender.reset();
    // The later value of "n" replaces the first. The token begins with the call's time in
    // milliseconds, taken from the server clock, which is still 61 seconds behind.
    EXPECT_EQ(call->asObject(),
              json(R"({"action": "a", "args": {"n": 2}, "token": "1699999939000_0", "time": 1699999939})"));
    EXPECT_THROW(call->call(), std::logic_error);
    settle();
    EXPECT_THAT(outcomes, ElementsAre("a ok"));
}

} // namespace
} // namespace mirel::vexlin
