#include "ServedContentTest.h"
#include "platform/Codecs.h"

namespace mirel::loading {
namespace {

class StandInTest : public ServedContentTest {
protected:
    Value send(const std::string& action, const Value& authKey, const Value& args = Value::map()) {
        const auto command = Value::map({{"action", action}, {"args", args}, {"token", "t"}});
        platform::HttpRequest request(url + "/tessark/batch/json");
        request.method = "POST";
        request.variables = {
            {"batch", toJson(Value::map({{"commands", Value::list({command})}, {"authKey", authKey}}))}};
        return await(create<WebLoader>(request, 0, ResourceType::JSON)).data["data"][0];
    }

    static std::string requestToken(const Value& userId, const Value& secret) {
        const auto message = userId.text() + ":1";
        return message + ":" + platform::toHex(platform::hmacSha256(secret.text(), message));
    }

    std::string url = server.url();
};

TEST_F(StandInTest, ChecksTokensAndKeysAndKeepsAccounts) {
    const auto user = send("auth.preauth.generateUser", {})["result"];
    const auto other = send("auth.preauth.generateUser", {})["result"];
    const auto token = requestToken(user["userId"], user["secret"]);

    standin::StandIn restarted({.contentRoot = root, .accountsFolder = tempDir() + "/accounts"});
    ASSERT_TRUE(restarted.start());
    url = restarted.url();
    const auto key = send("auth.getAuthToken", token)["result"];
    EXPECT_GT(send("player.login", key)["messages"]["delta"]["scalars.livenessInterval"].toNumber(), 0);
    EXPECT_EQ(send("player.manifestVersion", key)["result"], 3);
    EXPECT_EQ(send("player.purchase", key)["status"], 404);

    EXPECT_EQ(send("auth.getAuthToken", requestToken(user["userId"], other["secret"]))["status"], 401);
    EXPECT_EQ(send("auth.getAuthToken",
                   requestToken("../accounts/" + user["userId"].text(), user["secret"]))["status"],
              401);
    for (const Value& wrongKey : {Value(), Value(token), Value(key.text() + "0")})
        EXPECT_EQ(send("player.login", wrongKey)["status"], 401) << wrongKey;
    EXPECT_EQ(send("player.login", key, Value::map({{"playerId", other["userId"]}}))["status"], 401);

    const auto snapshot = Value::map({{"playerJson", "a+b &c"}, {"place1Json", std::string(300'000, 'x')}});
    EXPECT_EQ(send("sync.player", key, snapshot)["status"], 0);
    const auto kept =
        platform::readFile(tempDir() + "/accounts/snapshots/" + user["userId"].text() + ".json");
    EXPECT_TRUE(json(*kept) == snapshot);
}

TEST_F(StandInTest, ServesListedFilesAndAddedPatchesOnly) {
    ASSERT_TRUE(platform::writeFile(tempDir() + "/extra.json", R"({"Constant": [{"uid": "A"}]})"));
    ASSERT_TRUE(server.addPatch(tempDir() + "/extra.json"));
    startGame();
    const auto patch = await(XResourceLoader::getInstance().loadBinary("CMS:patches/added_1.json.gz", {}));
    EXPECT_EQ(json(*platform::gunzip(patch.data()))["content"]["objects"]["Constant"][0]["uid"], "A");

    const auto prefix = url + "/content/" + contentHash(patch.data());
    for (const char* path : {"/manifest.json", "/..%2Fextra.json", "/patches/added_1.json"})
        EXPECT_FALSE(await(create<WebLoader>(prefix + path)).success) << path;
}

} // namespace
} // namespace mirel::loading
