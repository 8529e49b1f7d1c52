#include "platform/Files.h"
#include "standin/GameServer.h"
#include "standin/HostPage.h"
#include "standin/SocialNetwork.h"
#include "standin/StandIn.h"
#include "support/GameTest.h"

#include <fmt/format.h>
#include <httplib.h>
#undef REFUSED

#include <atomic>
#include <functional>
#include <future>
#include <thread>

namespace mirel::standin {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

/// What one player can send to a stand-in that others play on: every call answers at once or is refused, and
/// nobody else waits for it.
class HostilePlayerTest : public GameTest {
protected:
    void SetUp() override {
        standIn = std::make_unique<StandIn>(
            Options{.contentRoot = bakedContentRoot(), .accountsFolder = tempDir() + "/accounts"});
        ASSERT_TRUE(standIn->start());
    }

    struct Player {
        std::string userId;
        std::string secret;
        std::string authKey;
        std::string token;
    };

    /// A player of the game server with a session of the social network.
    Player newPlayer() {
        const Value made = batch("auth.preauth.generateUser", {})["result"];
        Player player{made["userId"].toText(), made["secret"].toText(), {}, {}};
        const auto record = json(
            platform::readFile(fmt::format("{}/accounts/{}.json", tempDir(), player.userId)).valueOr("{}"));
        player.authKey = record["authKey"].toText();
        player.token = social("session", Value::map({{"network", 8},
                                                     {"gameAccountID", player.userId},
                                                     {"authKey", player.authKey}}))["token"]
                           .toText();
        return player;
    }

    Value batch(const std::string& action, const std::string& authKey, const Value& args = Value::map()) {
        const auto command = Value::map({{"action", action}, {"args", args}, {"token", "t"}});
        const std::string form =
            "batch=" +
            percentEncode(toJson(Value::map({{"commands", Value::list({command})}, {"authKey", authKey}})));
        return json(post("/tessark/batch/json", form, "application/x-www-form-urlencoded"))["data"][0];
    }

    Value social(const std::string& call, const Value& body) {
        return json(post("/social/" + call, toJson(body)));
    }

    /// The slowest of `player`'s logins, made one after another while `flooding` holds: how long another
    /// player waits beside a flood.
    Clock::duration slowestLoginWhile(const Player& player, const std::function<bool()>& flooding) {
        auto slowest = Clock::duration::zero();
        while (flooding()) {
            const auto start = Clock::now();
            EXPECT_EQ(batch("player.login", player.authKey)["status"], Value(0));
            slowest = std::max(slowest, Clock::now() - start);
            std::this_thread::sleep_for(milliseconds(10));
        }
        return slowest;
    }

    std::string post(const std::string& path, const std::string& body,
                     const char* type = "application/json") {
        httplib::Client client("127.0.0.1", std::stoi(after(standIn->host(), ":")));
        client.set_read_timeout(120, 0);
        const auto result = client.Post(path.c_str(), body, type);
        return result ? result->body : std::string();
    }

    std::unique_ptr<StandIn> standIn;
};

/// A JSON list of the same id, `count` times, built as text.
std::string repeated(const std::string& id, std::size_t count) {
    std::string list = "[";
    for (std::size_t index = 0; index < count; ++index)
        list += (index ? ",\"" : "\"") + id + "\"";
    return list + "]";
}

TEST_F(HostilePlayerTest, OneCallOfManyIdsIsRefusedOrAnsweredAtOnceAndHoldsNobodyElse) {
    const Player hostile = newPlayer();
    const Player other = newPlayer();
    // A large snapshot, which naming its player often once read again for each time.
    const std::string player =
        toJson(Value::map({{"scalars", Value::map({{"LEVEL", 7}})}, {"pad", std::string(6 << 20, 'x')}}));
    ASSERT_EQ(batch("sync.player", hostile.authKey,
                    Value::map({{"playerJson", player}, {"place1Json", "{}"}}))["status"],
              Value(0));

    const auto login = [&] { return batch("player.login", other.authKey)["status"]; };
    const auto calls = {
        std::pair("reply", fmt::format(R"({{"token": "{}", "reply": 0, "ids": {}}})", hostile.token,
                                       repeated("5001", 100'000))),
        std::pair("users",
                  fmt::format(R"({{"token": "{}", "ids": {}}})", hostile.token, repeated("p2", 1'000'000))),
        std::pair("send", fmt::format(R"({{"token": "{}", "request": {{"type": 4, "recipients": {}}}}})",
                                      hostile.token, repeated("p2", 200'000))),
    };
    for (const auto& [call, body] : calls) {
        auto answer =
            std::async(std::launch::async, [&] { return json(post("/social/" + std::string(call), body)); });
        // Another player's login beside it; without bounds it waited for the whole call, tens of seconds.
        const auto start = Clock::now();
        EXPECT_EQ(login(), Value(0));
        EXPECT_LT(Clock::now() - start, milliseconds(5000)) << call;
        EXPECT_EQ(answer.get()["status"], Value(2)) << call << " is refused by its count";
    }

    auto neighbours = std::async(std::launch::async, [&] {
        return batch("player.neighbors.get", other.authKey,
                     Value::map({{"gameAccountIds", Value(Strings(100, hostile.userId))}}));
    });
    EXPECT_EQ(login(), Value(0));
    const Value answer = neighbours.get();
    EXPECT_EQ(answer["result"]["neighbors"][hostile.userId]["level"], Value(7));
    EXPECT_LT(platform::readFile(tempDir() + "/accounts/social.json").valueOr("").size(), 64u << 10);
}

TEST_F(HostilePlayerTest, LargeSnapshotsAreBoundedAndHoldNobodyElse) {
    const Player hostile = newPlayer();
    const Player other = newPlayer();
    const auto snapshot = [](int level, std::size_t bytes) {
        return Value::map({{"playerJson", fmt::format(R"({{"scalars": {{"LEVEL": {}}}}})", level)},
                           {"place1Json", std::string(bytes, 'x')}});
    };
    const std::size_t allowed = 6 << 20;
    const std::size_t huge = 12 << 20;
    const auto sync = [&](const Value& sent) { return batch("sync.player", hostile.authKey, sent)["status"]; };
    // Far larger than a game sends, in its texts or in its many small parts, which cost more to copy.
    EXPECT_EQ(sync(snapshot(2, huge)), Value(701));
    EXPECT_EQ(sync(snapshot(2, 0).set("parts", Value(Value::List(400'000, Value(0))))), Value(701));

    // Snapshots as large as a game may send, and far larger, one after the other; another player's logins
    // beside them. Were they kept and written under the server's lock, each would hold every login for its
    // whole write.
    constexpr int ROUNDS = 4;
    std::atomic<int> sent = 0;
    auto flood = std::async(std::launch::async, [&] {
        int kept = 0;
        for (; sent < ROUNDS; ++sent)
            kept += sync(snapshot(3, sent % 2 == 0 ? allowed : huge)) == Value(0);
        return kept;
    });
    const auto slowest = slowestLoginWhile(other, [&] { return sent < ROUNDS; });
    EXPECT_EQ(flood.get(), ROUNDS / 2);
    EXPECT_LT(slowest, milliseconds(100));

    // Each player's latest snapshot is the one on the disk.
    const Value last = snapshot(9, allowed);
    ASSERT_EQ(sync(last), Value(0));
    EXPECT_TRUE(json(platform::readFile(fmt::format("{}/accounts/snapshots/{}.json", tempDir(), hostile.userId))
                         .valueOr("{}")) == last);
    const Value answer = batch("player.neighbors.get", other.authKey,
                               Value::map({{"gameAccountIds", Value::list({hostile.userId})}}));
    EXPECT_EQ(answer["result"]["neighbors"][hostile.userId]["level"], Value(9));
}

TEST_F(HostilePlayerTest, ABatchOfMoreCommandsThanAGameSendsIsRefusedAndHoldsNobodyElse) {
    const Player hostile = newPlayer();
    const Player other = newPlayer();
    /// The form of a batch of `count` copies of one command, built as text.
    const auto form = [&](const std::string& command, std::size_t count) {
        std::string commands;
        for (std::size_t index = 0; index < count; ++index)
            commands += (index ? "," : "") + command;
        return "batch=" + percentEncode(fmt::format(R"({{"authKey": "{}", "commands": [{}]}})",
                                                    hostile.authKey, commands));
    };
    const std::string neighbours = fmt::format(R"({{"action": "player.neighbors.get", "token": "t", "args": )"
                                               R"({{"gameAccountIds": {}}}}})",
                                               repeated(other.userId, 1000));
    struct Case {
        const char* what;
        std::string form;
        int status;
        std::size_t answered;
    };
    const Case cases[] = {
        // Without a bound, every command was recorded, run and answered under the lock: seconds a batch.
        {"100,000 logins", form(R"({"action": "player.login", "token": "t"})", 100'000), 400, 0},
        {"the most of the costliest", form(neighbours, GameServer::MAX_COMMANDS), 200,
         GameServer::MAX_COMMANDS},
    };
    for (const auto& [what, sent, status, answered] : cases) {
        constexpr int ROUNDS = 3;
        std::atomic<int> rounds = 0;
        auto flood = std::async(std::launch::async, [&] {
            httplib::Client client("127.0.0.1", std::stoi(after(standIn->host(), ":")));
            client.set_read_timeout(120, 0);
            std::pair<int, Value> last;
            for (; rounds < ROUNDS; ++rounds) {
                const auto result =
                    client.Post("/tessark/batch/json", sent, "application/x-www-form-urlencoded");
                last = result ? std::pair(result->status, json(result->body)) : std::pair(0, Value());
            }
            return last;
        });
        const auto slowest = slowestLoginWhile(other, [&] { return rounds < ROUNDS; });
        const auto [answerStatus, answer] = flood.get();
        EXPECT_LT(slowest, milliseconds(100)) << what;
        EXPECT_EQ(answerStatus, status) << what;
        EXPECT_EQ(answer["data"].size(), answered) << what;
        if (answered == 0)
            EXPECT_EQ(answer["status"], Value(701)) << what;
        else
            EXPECT_EQ(answer["data"][answered - 1]["result"]["neighbors"][other.userId]["uid"],
                      Value(other.userId));
    }
}

TEST_F(HostilePlayerTest, ExchangesOfManyCallsWithThePageAreBoundedAndHoldNobodyElse) {
    const Player other = newPlayer();
    std::vector<Player> hostile;
    for (int index = 0; index < 40; ++index)
        hostile.push_back(newPlayer());
    /// An exchange of `count` lookups numbered from `first`, each with its number after its function. The
    /// page answers each.
    const auto exchange = [&](const Player& player, std::size_t first, std::size_t count) {
        std::string calls;
        for (std::size_t seq = first; seq < first + count; ++seq)
            calls += fmt::format(R"({}{{"function": "RWT.flashDataInterface.call", )"
                                 R"("arguments": ["RWT.data.getViewer", {}], "seq": {}}})",
                                 seq == first ? "" : ",", seq, seq);
        httplib::Client client("127.0.0.1", std::stoi(after(standIn->host(), ":")));
        client.set_read_timeout(600, 0);
        const auto result = client.Post(
            "/page/exchange",
            fmt::format(R"({{"authKey": "{}", "session": "run", "profile": {{}}, "calls": [{}], "after": 0}})",
                        player.authKey, calls),
            "application/json");
        return result ? result->status : 0;
    };

    // Each fills what the page keeps of it, and more; and one sends far more calls than a game gathers.
    // Run, and their oldest calls and answers pushed out one at a time, they held every other player for
    // minutes.
    constexpr int ROUNDS = 2;
    std::atomic<bool> done = false;
    auto flood = std::async(std::launch::async, [&] {
        int refused = exchange(hostile[0], 1, 20'000);
        for (int round = 0; round < ROUNDS; ++round)
            for (const Player& player : hostile)
                EXPECT_EQ(exchange(player, 1 + round * HostPage::MOST_CALLS, HostPage::MOST_CALLS), 200);
        done = true;
        return refused;
    });
    const auto slowest = slowestLoginWhile(other, [&] { return !done; });
    EXPECT_EQ(flood.get(), 400);
    // As long as one exchange of the most calls takes, under the sanitizers on a loaded machine.
    EXPECT_LT(slowest, milliseconds(1000));

    // Of each, the latest calls are kept.
    std::vector<double> kept;
    for (const auto& call : standIn->page().received())
        if (call.viewer == hostile[0].userId)
            kept.push_back(call.arguments[1].toNumber());
    ASSERT_EQ(kept.size(), HostPage::MOST_CALLS);
    EXPECT_EQ(kept.front(), double(1 + (ROUNDS - 1) * HostPage::MOST_CALLS));
    EXPECT_EQ(kept.back(), double(ROUNDS * HostPage::MOST_CALLS));
}

TEST_F(HostilePlayerTest, ThePageShowsNoHugeNameOrRunOfOnePlayerToTheOthers) {
    const Player hostile = newPlayer();
    const Player other = newPlayer();
    const auto exchange = [&](const Player& player, const Value& profile, const Value& session) {
        httplib::Client client("127.0.0.1", std::stoi(after(standIn->host(), ":")));
        client.set_read_timeout(120, 0);
        const Value friends = Value::map(
            {{"function", "RWT.flashDataInterface.call"}, {"arguments", Value::list({"RWT.data.getFriends"})}});
        const auto result = client.Post("/page/exchange",
                                        toJson(Value::map({{"authKey", player.authKey},
                                                           {"session", session},
                                                           {"profile", profile},
                                                           {"calls", Value::list({friends})}})),
                                        "application/json");
        return result ? std::pair(result->status, result->body.size()) : std::pair(0, std::size_t(0));
    };
    const Value game = Value::map({{"first_name", "Wren"}, {"level", 3}, {"game", "vezadiri"}});
    const std::string huge(4 << 20, 'x');
    // Once kept, the name went to every other player in each exchange: their friends, their rivals.
    EXPECT_EQ(exchange(hostile, game, huge).first, 400);
    EXPECT_EQ(exchange(hostile, Value(game).set("first_name", huge), "run").first, 400);

    const auto [status, bytes] = exchange(other, game, "run");
    EXPECT_EQ(status, 200);
    EXPECT_LT(bytes, 64u << 10);
    EXPECT_EQ(standIn->page().people().size(), 1u);
}

TEST_F(HostilePlayerTest, WhatAPlayOfTheHiddenObjectGameNamesIsBoundedAndHoldsNobodyElse) {
    const Player hostile = newPlayer();
    const Player other = newPlayer();
    for (const Player& player : {hostile, other})
        post("/page/exchange", toJson(Value::map({{"authKey", player.authKey}, {"session", "run"}})));
    const std::string huge(8 << 20, 'x');
    // Kept in the player's ledger, which every other player's play read whole for the scene's best scores.
    EXPECT_EQ(batch("player.minigame.hog.start", hostile.authKey,
                    Value::map({{"scalar", "pantry_sc"}, {"play", huge}}))["status"],
              Value(701));
    ASSERT_EQ(batch("player.minigame.hog.start", hostile.authKey,
                    Value::map({{"scalar", "pantry_sc"}, {"play", "a"}}))["status"],
              Value(0));
    const Value finish = Value::map({{"scalar", "pantry_sc"}, {"finalScore", 100}, {"numHiddenItems", 10}});
    EXPECT_EQ(batch("player.minigame.hog.finish", hostile.authKey,
                    Value(finish).set("steps", Value::list({huge})))["status"],
              Value(701));
    EXPECT_EQ(batch("player.minigame.hog.finish", hostile.authKey, finish)["status"], Value(0));

    const auto start = Clock::now();
    EXPECT_EQ(batch("player.minigame.hog.start", other.authKey,
                    Value::map({{"scalar", "pantry_sc"}, {"play", "b"}}))["status"],
              Value(0));
    EXPECT_LT(Clock::now() - start, milliseconds(300));
}

TEST_F(HostilePlayerTest, AFloodOfNewUsersAndOfLoginsAsLostOnesHoldsNobodyElse) {
    // A server that many devices have joined.
    constexpr int JOINED = 10'000;
    for (int number = 0; number < JOINED; ++number)
        ASSERT_TRUE(platform::writeFile(fmt::format("{}/accounts/{}.json", tempDir(), 2'000'001 + number), "{}"));
    const Player other = newPlayer();
    EXPECT_GT(toInt(other.userId), 2'000'000 + JOINED);

    // Each login of a number whose record is lost, and each new user, listed the folder under the lock.
    const std::string lost = fmt::format("{}:nonce:signature", 2'000'001);
    std::atomic<bool> done = false;
    auto flood = std::async(std::launch::async, [&] {
        Value answers;
        for (int round = 0; round < 10; ++round) {
            const auto command = Value::map({{"action", "auth.getAuthToken"}, {"token", "t"}});
            const std::string form = "batch=" + percentEncode(toJson(Value::map(
                                                    {{"commands", Value(Value::List(100, command))}, {"authKey", lost}})));
            answers = json(post("/tessark/batch/json", form, "application/x-www-form-urlencoded"))["data"];
            batch("auth.preauth.generateUser", "");
        }
        done = true;
        return answers;
    });
    const auto slowest = slowestLoginWhile(other, [&] { return !done; });
    const Value answers = flood.get();
    ASSERT_EQ(answers.size(), 100u);
    EXPECT_EQ(answers[99]["status"], Value(410));
    EXPECT_LT(slowest, milliseconds(500));
}

TEST_F(HostilePlayerTest, ARecordMadeAnewEndsTheSessionsThatTheOldOneOpened) {
    const Player lost = newPlayer();
    const std::string older =
        social(
            "session",
            Value::map({{"network", 8}, {"gameAccountID", lost.userId}, {"authKey", lost.authKey}}))["token"]
            .toText();
    ASSERT_TRUE(platform::removePath(fmt::format("{}/accounts/{}.json", tempDir(), lost.userId)));
    const Value remade =
        batch("auth.preauth.remakeUser", "", Value::map({{"userId", lost.userId}, {"secret", lost.secret}}));
    ASSERT_EQ(remade["status"], Value(0));

    for (const std::string& token : {lost.token, older}) {
        const Value answer =
            social("handle", Value::map({{"token", token}, {"handle", "OldTokenStillWorks"}}));
        EXPECT_EQ(answer, Value::map({{"status", 7}, {"session", "unknown"}}));
    }
    // The new record's key opens a session of the same person.
    const auto record =
        json(platform::readFile(fmt::format("{}/accounts/{}.json", tempDir(), lost.userId)).valueOr("{}"));
    const Value reopened =
        social("session",
               Value::map({{"network", 8}, {"gameAccountID", lost.userId}, {"authKey", record["authKey"]}}));
    EXPECT_EQ(reopened["status"], Value(0));
    EXPECT_EQ(reopened["kplxID"], Value("p1"));
}

} // namespace
} // namespace mirel::standin
