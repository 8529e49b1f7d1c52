#include "ChildProcess.h"
#include "platform/Files.h"
#include "standin/StandIn.h"
#include "support/GameTest.h"

#include <fmt/format.h>
#include <httplib.h>
#undef REFUSED

#include <sys/stat.h>

namespace mirel::standin {
namespace {

class OwnerRoutesTest : public GameTest {
protected:
    void SetUp() override {
        accounts = tempDir() + "/accounts";
        standIn = std::make_unique<SharedStandIn>(accounts);
        ASSERT_NE(standIn->port, 0) << "mirel-standin did not start";
        client = std::make_unique<httplib::Client>("127.0.0.1", standIn->port);
    }

    /// A new player of the game server, and its auth key as its account file keeps it.
    std::pair<std::string, std::string> newPlayer() {
        const auto answer =
            post("/tessark/batch/json",
                 "batch=" + percentEncode(R"({"commands": [{"action": "auth.preauth.generateUser"}]})"), {},
                 "application/x-www-form-urlencoded");
        const std::string id = json(answer.second)["data"][0]["result"]["userId"].toText();
        const auto record = json(platform::readFile(fmt::format("{}/{}.json", accounts, id)).valueOr("{}"));
        return {id, record["authKey"].toText()};
    }

    std::pair<int, std::string> post(const std::string& path, const std::string& body,
                                     const httplib::Headers& headers, const char* type = "application/json") {
        const auto result = client->Post(path.c_str(), headers, body, type);
        return result ? std::pair(result->status, result->body) : std::pair(0, std::string());
    }

    std::pair<int, std::string> get(const std::string& path, const httplib::Headers& headers) {
        const auto result = client->Get(path.c_str(), headers);
        return result ? std::pair(result->status, result->body) : std::pair(0, std::string());
    }

    /// The texts of the UI client events that the player's next exchange takes.
    Strings eventsFor(const std::string& authKey, const Value& calls = Value::list()) {
        const auto exchange =
            Value::map({{"authKey", authKey}, {"session", "run"}, {"calls", calls}, {"after", 0}});
        const Value answer = json(post("/page/exchange", toJson(exchange), {}).second);
        Strings events;
        for (const auto& message : answer["messages"].items())
            events.push_back(message["event"].toText());
        return events;
    }

    std::string accounts;
    std::unique_ptr<SharedStandIn> standIn;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(OwnerRoutesTest, OnlyTheOwnersKeySpeaksForThePageAndTheResidents) {
    const std::string keyFile = accounts + "/" + StandIn::OWNER_KEY_FILE;
    struct stat kept {};
    ASSERT_EQ(::stat(keyFile.c_str(), &kept), 0);
    EXPECT_EQ(kept.st_mode & 0777, 0600);
    const std::string ownerKey(trim(platform::readFile(keyFile).valueOr("")));
    ASSERT_FALSE(ownerKey.empty());

    const auto [ann, annKey] = newPlayer();
    const auto [bob, bobKey] = newPlayer();
    const Value secret = Value::list(
        {Value::map({{"function", "Mirel.send"}, {"arguments", Value::list({"ann's"})}, {"seq", 1}})});
    ASSERT_EQ(eventsFor(annKey, secret), Strings{});
    // The community network.
    const Value bobsSession =
        json(post("/social/session",
                  toJson(Value::map({{"network", 8}, {"gameAccountID", bob}, {"authKey", bobKey}})), {})
                 .second);
    const auto bobsRequests = [&] {
        return post("/social/requests", toJson(Value::map({{"token", bobsSession["token"]}})), {}).second;
    };
    const std::string requestsBefore = bobsRequests();
    ASSERT_EQ(json(requestsBefore)["requests"].size(), 1) << "a new player finds an invitation";

    const std::string event = toJson(Value::map({{"event", "setSale,x,99"}, {"viewer", bob}}));
    const std::string gift =
        toJson(Value::map({{"from", "r1"},
                           {"toAccount", bob},
                           {"request", Value::map({{"type", 1}, {"requestTypeSpecificID", "wood"}})}}));
    // Nobody's key, another player's, a key made up, and the owner's key in the body rather than its header.
    for (const httplib::Headers& headers :
         {httplib::Headers{}, httplib::Headers{{StandIn::OWNER_HEADER, annKey}},
          httplib::Headers{{StandIn::OWNER_HEADER, std::string(ownerKey.size(), '0')}},
          httplib::Headers{{"Authorization", ownerKey}}}) {
        EXPECT_EQ(post("/page/event", event, headers).first, 401);
        const auto received = get("/page/received", headers);
        EXPECT_EQ(received.first, 401);
        EXPECT_THAT(received.second, testing::Not(testing::HasSubstr("ann's")));
        EXPECT_EQ(post("/social/resident/send", gift, headers).first, 401);
    }
    EXPECT_EQ(eventsFor(bobKey), Strings{});
    EXPECT_EQ(bobsRequests(), requestsBefore);

    // The owner, as the driver and the tests are.
    const httplib::Headers owner{{StandIn::OWNER_HEADER, ownerKey}};
    EXPECT_EQ(post("/page/event", event, owner).first, 200);
    EXPECT_EQ(eventsFor(bobKey), Strings{"setSale,x,99"});
    const auto received = get("/page/received", owner);
    EXPECT_EQ(received.first, 200);
    EXPECT_THAT(received.second, testing::HasSubstr("ann's"));
    EXPECT_EQ(json(post("/social/resident/send", gift, owner).second)["status"], Value(0));
    EXPECT_EQ(json(bobsRequests())["requests"].size(), json(requestsBefore)["requests"].size() + 1);
}

} // namespace
} // namespace mirel::standin
