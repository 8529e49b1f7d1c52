#include "ServedContentTest.h"
#include "platform/Codecs.h"
#include "standin/HostPage.h"

namespace mirel::loading {
namespace {

class StandInTest : public ServedContentTest {
protected:
    // Gives back the entry for its one command, in which status tells how it went and result holds
    // the answer. An empty authKey sends the call without a key.
    Value send(const std::string& action, const Value& authKey, const Value& args = Value::map()) {
        const auto command = Value::map({{"action", action}, {"args", args}, {"token", "t"}});
        platform::HttpRequest request(url + "/tessark/batch/json");
        request.method = "POST";
        request.variables = {
            {"batch", toJson(Value::map({{"commands", Value::list({command})}, {"authKey", authKey}}))}};
        return await(create<WebLoader>(request, 0, ResourceType::JSON)).data["data"][0];
    }

    // Signs the id and a 1 with the user's secret: for the id u7 the message is u7:1, and the
    // token is that message, a colon and 64 hex digits.
    static std::string requestToken(const Value& userId, const Value& secret) {
        const auto message = userId.text() + ":1";
        return message + ":" + platform::toHex(platform::hmacSha256(secret.text(), message));
    }

    // The server that send talks to. It is read after the base class has started the server, and a
    // test may point it at another.
    std::string url = server.url();
};

TEST_F(StandInTest, ChecksTokensAndKeysAndKeepsAccounts) {
    const auto user = send("auth.preauth.generateUser", {})["result"];
    const auto other = send("auth.preauth.generateUser", {})["result"];
    const auto token = requestToken(user["userId"], user["secret"]);

    // Shares only the folders with the first server, so the users made there must be found on
    // disk.
    standin::StandIn restarted({.contentRoot = root, .accountsFolder = tempDir() + "/accounts"});
    ASSERT_TRUE(restarted.start());
    url = restarted.url();
    const auto key = send("auth.getAuthToken", token)["result"];
    EXPECT_GT(send("player.login", key)["messages"]["delta"]["scalars.livenessInterval"].toNumber(), 0);
    EXPECT_EQ(send("player.manifestVersion", key)["result"], 3);
    EXPECT_EQ(send("player.purchase", key)["status"], 404);

    // The token names one user but is signed with the secret of another.
    EXPECT_EQ(send("auth.getAuthToken", requestToken(user["userId"], other["secret"]))["status"], 401);
    // The id is a path that leads back to the user's own account, signed with the right secret. It
    // must be refused as an id and not followed as a path.
    EXPECT_EQ(send("auth.getAuthToken",
                   requestToken("../accounts/" + user["userId"].text(), user["secret"]))["status"],
              401);
    // No key at all, the request token in place of the key, and the right key with one character
    // too many.
    for (const Value& wrongKey : {Value(), Value(token), Value(key.text() + "0")})
        EXPECT_EQ(send("player.login", wrongKey)["status"], 401) << wrongKey;
    // The key is good, but the arguments name a player that it does not belong to.
    EXPECT_EQ(send("player.login", key, Value::map({{"playerId", other["userId"]}}))["status"], 401);

    // The plus, space and ampersand would change if the form were not encoded properly, and the
    // long text shows that a large snapshot is kept whole.
    const auto snapshot = Value::map({{"playerJson", "a+b &c"}, {"place1Json", std::string(300'000, 'x')}});
    EXPECT_EQ(send("sync.player", key, snapshot)["status"], 0);
    const auto kept =
        platform::readFile(tempDir() + "/accounts/snapshots/" + user["userId"].text() + ".json");
    EXPECT_TRUE(json(*kept) == snapshot);
}

TEST_F(StandInTest, ThePagesScriptsStartASaleAndAwardOnceFromTheSnapshot) {
    // The sale spring needs 3 of WOOD and lasts 600 seconds, while endless has neither a duration
    // nor a requirement and is not announced below. The achievement is reached through its
    // condition chop, at a count of 2.
    serve({{"patches/base.json", R"({"content": {"objects": {
        "Sale": [{"uid": "spring", "duration": 600, "requirement": ["3*WOOD"]}, {"uid": "endless"}],
        "Condition": [{"uid": "chop", "count": 2}],
        "ACHIEVEMENTS": [{"uid": "woodcutter", "condition@Condition": "chop"}]}}})"}});
    server.setTime(1'000'000);
    const auto user = send("auth.preauth.generateUser", {})["result"];
    const auto key = send("auth.getAuthToken", requestToken(user["userId"], user["secret"]))["result"];
    send("player.manifestVersion", key);

    // As a run of the game asks: for what came after the last message that it was given.
    double seen = 0;
    // Moves seen on to the last message it read, so that the next call returns only newer ones.
    // The session tells the page which run is asking.
    const auto events = [&](standin::StandIn& stand, const std::string& session, const Value& calls = {}) {
        Strings texts;
        const Value answer = stand.page().exchange(
            Value::map({{"authKey", key}, {"session", session}, {"after", seen}, {"calls", calls}}));
        for (const auto& message : answer["messages"].items()) {
            texts.push_back(message["event"].toText());
            seen = message["seq"].toNumber();
        }
        return texts;
    };
    // The player part is JSON text inside the arguments, so it is encoded twice.
    const auto snapshot = [&](const Value& scalars) {
        const auto player = toJson(Value::map({{"scalars", scalars}}));
        ASSERT_EQ(send("sync.player", key, Value::map({{"playerJson", player}, {"place1Json", "{}"}}))["status"], 0);
    };

    EXPECT_EQ(events(server, "run1"), Strings());
    // One short on both counts, 2 of 3 and 1 of 2, so nothing may start yet.
    snapshot(Value::map({{"WOOD", 2}, {"chop", 1}}));
    EXPECT_EQ(events(server, "run1"), Strings());
    snapshot(Value::map({{"WOOD", 3}, {"chop", 2}}));
    EXPECT_EQ(events(server, "run1"), (Strings{"setSale,spring,600", "awardAchievement,chop"}));

    // A restarted page tells a new run the time that is left, and again of the award whose window the player
    // has not closed. Once the game posts the achievement, as the window closes, no run is told of it again.
    standin::StandIn restarted({.contentRoot = root, .accountsFolder = tempDir() + "/accounts"});
    ASSERT_TRUE(restarted.start());
    // The clock is in milliseconds: 60.5 seconds have gone since the sale began, which leaves
    // 539.5, told as 539.
    restarted.setTime(1'060'500);
    // A new run has been given no messages, so it asks from the beginning.
    seen = 0;
    EXPECT_EQ(events(restarted, "run2"), (Strings{"setSale,spring,539", "awardAchievement,chop"}));
    const Value post = json(R"([{"function": "Jastrel.sendSocialAction", "arguments": ["achievement",
        {"url": "http://web.mirel.example/a?gameId=g&command=GetAchievements&achievementId=woodcutter"}]}])");
    // The award was told by its condition, chop, but the game posts the achievement, woodcutter;
    // the page has to match the two to stop repeating it.
    EXPECT_EQ(events(restarted, "run2", post), Strings());
    EXPECT_EQ(events(restarted, "run3"), Strings{"setSale,spring,539"});
}

TEST_F(StandInTest, ServesListedFilesAndAddedPatchesOnly) {
    ASSERT_TRUE(platform::writeFile(tempDir() + "/extra.json", R"({"Constant": [{"uid": "A"}]})"));
    ASSERT_TRUE(server.addPatch(tempDir() + "/extra.json"));
    // The game reads the manifest as it starts, so the patch has to be added before.
    startGame();
    const auto patch = await(XResourceLoader::getInstance().loadBinary("CMS:patches/added_1.json.gz", {}));
    EXPECT_EQ(json(*platform::gunzip(patch.data()))["content"]["objects"]["Constant"][0]["uid"], "A");

    // Each address below carries the hash of a file that is really served, so a refusal has to
    // come from the path: a file that is not listed, an encoded step out of the folder, and the
    // patch without its .gz ending.
    const auto prefix = url + "/content/" + contentHash(patch.data());
    for (const char* path : {"/manifest.json", "/..%2Fextra.json", "/patches/added_1.json"})
        EXPECT_FALSE(await(create<WebLoader>(prefix + path)).success) << path;
}

} // namespace
} // namespace mirel::loading
