#include "standin/HostPage.h"
#include "support/GameTest.h"

namespace mirel::standin {
namespace {

Value exchangeOf(const std::string& session, double after, Value calls = Value::list()) {
    return Value::map(
        {{"authKey", "key"}, {"session", session}, {"calls", std::move(calls)}, {"after", after}});
}

Value sendCall(const std::string& text, double seq) {
    return Value::map({{"function", "Mirel.send"}, {"arguments", Value::list({text})}, {"seq", seq}});
}

std::vector<std::string> textsReceived(const HostPage& page) {
    std::vector<std::string> received;
    for (const auto& call : page.received())
        received.push_back(call.arguments[0].toText());
    return received;
}

class HostPageTest : public GameTest {
protected:
    /// A page of one player, which keeps its files where the one before it did.
    HostPage pageOfOnePlayer() {
        return HostPage([](const std::string&) { return std::optional<std::string>("p1"); }, disk,
                        tempDir());
    }

    Disk disk;
};

TEST_F(HostPageTest, OnePlayersFloodLeavesTheOthersMessagesAndCalls) {
    // Each player is the auth key that it sends.
    HostPage page([](const std::string& key) { return std::optional<std::string>(key); }, disk, tempDir());
    const auto exchange = [&](const std::string& viewer, Value calls) {
        return page.exchange(Value(exchangeOf("run-" + viewer, 0, std::move(calls))).set("authKey", viewer));
    };
    exchange("e", Value::list({sendCall("hello", 1)}));
    page.sendEvent("e", "award,8");

    // Each call is answered with a message of its own.
    Value flood = Value::list();
    for (int seq = 1; seq <= 2500; ++seq)
        flood.push(Value::map({{"function", "RWT.flashDataInterface.call"},
                               {"arguments", Value::list({"RWT.data.getViewer"})},
                               {"seq", seq}}));
    const Value flooded = exchange("a", flood);
    EXPECT_EQ(flooded["messages"].size(), 1000u) << "a player's latest messages are kept";

    const Value messages = exchange("e", Value::list())["messages"];
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["event"], Value("award,8"));
    EXPECT_EQ(std::ranges::count(page.received(), std::string("e"), &HostPage::Call::viewer), 1);
}

TEST_F(HostPageTest, APlayersLargeCallsPushOutTheirOwnOldestAndNoOtherPlayers) {
    HostPage page([](const std::string& key) { return std::optional<std::string>(key); }, disk, tempDir());
    const auto exchange = [&](const std::string& viewer, Value calls) {
        return page.exchange(Value(exchangeOf("run-" + viewer, 0, std::move(calls))).set("authKey", viewer));
    };
    exchange("e", Value::list({sendCall("hello", 1)}));
    // Kept whole, a player's calls of a megabyte each held as much as 2,000 exchanges could carry.
    const std::string large(1 << 20, 'x');
    for (int seq = 1; seq <= 20; ++seq)
        exchange("a", Value::list({sendCall(large + toText(seq), seq)}));

    std::size_t kept = 0;
    Strings theirs;
    for (const auto& call : page.received()) {
        if (call.viewer == "a") {
            kept += call.arguments[0].text().size();
            theirs.push_back(call.arguments[0].text().substr(large.size()));
        }
    }
    EXPECT_LE(kept, 4u << 20);
    EXPECT_EQ(theirs, Strings({"18", "19", "20"}));
    EXPECT_EQ(textsReceived(page).front(), "hello");
}

TEST_F(HostPageTest, RunsACallThatComesAgainOnce) {
    auto page = pageOfOnePlayer();
    const Value calls = Value::list({sendCall("a", 1), sendCall("b", 2)});
    page.exchange(exchangeOf("run1", 0, calls));
    // The answer was lost: the game sends both again, with one more.
    Value again = calls;
    again.push(sendCall("c", 3));
    page.exchange(exchangeOf("run1", 0, again));
    // A new run numbers its calls from 1 again.
    page.exchange(exchangeOf("run2", 0, Value::list({calls[0]})));

    EXPECT_EQ(textsReceived(page), (std::vector<std::string>{"a", "b", "c", "a"}));
}

TEST_F(HostPageTest, APageStartedAgainRunsNoCallOfTheRunThatItRanBefore) {
    const Value calls = Value::list({sendCall("PVP_doAction 1 r6", 1), sendCall("getPVPtargetList", 2)});
    pageOfOnePlayer().exchange(exchangeOf("run1", 0, calls));

    // The answer was lost as the page stopped; the game sends both again to the page started again, with one
    // more, and a later run of the game begins its numbers anew.
    auto page = pageOfOnePlayer();
    Value again = calls;
    again.push(sendCall("PVP_doAction 2 r6", 3));
    page.exchange(exchangeOf("run1", 0, again));
    page.exchange(exchangeOf("run2", 0, Value::list({sendCall("getLeaderboard", 1)})));

    EXPECT_EQ(textsReceived(page), (std::vector<std::string>{"PVP_doAction 2 r6", "getLeaderboard"}));
}

TEST_F(HostPageTest, AStartedAgainPageNumbersItsMessagesPastWhatTheGameSaw) {
    auto page = pageOfOnePlayer();
    // The game saw 57 messages of the page's run before this one.
    page.exchange(exchangeOf("run1", 57));
    page.sendEvent("", "award,7");
    const Value answer = page.exchange(exchangeOf("run1", 57));

    ASSERT_EQ(answer["messages"].size(), 1u);
    EXPECT_EQ(answer["messages"][0]["event"].toText(), "award,7");
    EXPECT_GT(answer["messages"][0]["seq"].toNumber(), 57);
}

TEST_F(HostPageTest, AStartedAgainPageTellsWhatCameBeforeTheGameFirstAsked) {
    auto page = pageOfOnePlayer();
    // The game saw 57 messages of the page's run before this one, and the game server has news for it before
    // its first exchange with this run.
    page.sendEvent("p1", "setHogSceneLeaderboard,lakeblitz_sc_highScore,p2/300");
    const Value first = page.exchange(exchangeOf("run1", 57));
    page.sendEvent("", "award,7");
    const Value second = page.exchange(exchangeOf("run1", 57));

    ASSERT_EQ(first["messages"].size(), 1u);
    EXPECT_GT(first["messages"][0]["seq"].toNumber(), 57);
    ASSERT_EQ(second["messages"].size(), 2u);
    EXPECT_EQ(second["messages"][0]["seq"], first["messages"][0]["seq"]);
    EXPECT_EQ(second["messages"][1]["event"].toText(), "award,7");
    EXPECT_GT(second["messages"][1]["seq"].toNumber(), second["messages"][0]["seq"].toNumber());
    const double seen = second["messages"][1]["seq"].toNumber();
    EXPECT_EQ(page.exchange(exchangeOf("run1", seen))["messages"].size(), 0u);
}

TEST_F(HostPageTest, AGameThatTellsAMessageNumberBeyondAnyCountIsAnswered) {
    for (const double after : {1e300, -1e300, NOT_A_NUMBER, 18446744073709551616.0}) {
        SCOPED_TRACE(after);
        HostPage page([](const std::string&) { return std::optional<std::string>("p1"); }, disk,
                      tempDir() + "/" + toText(after));
        page.sendEvent("p1", "hello,1");
        // Turned into a count as it was, it was undefined: the sanitized stand-in stopped for every player.
        const Value answer = page.exchange(exchangeOf("run", after));
        ASSERT_EQ(answer["messages"].size(), 1u);
        EXPECT_EQ(answer["messages"][0]["event"], Value("hello,1"));
        EXPECT_EQ(page.exchange(exchangeOf("run", after))["viewer"], Value("p1"));
    }
}

} // namespace
} // namespace mirel::standin
