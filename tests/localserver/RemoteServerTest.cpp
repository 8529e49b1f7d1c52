#include "localserver/LocalServerTest.h"

#include "core/vexlin/VexlinContext.h"
#include "platform/Files.h"
#include "standin/Accounts.h"
#include "standin/StandIn.h"

namespace mirel::localserver {
namespace {

/// The commands that wait for the remote server.
struct RemoteServerTest : LocalServerTest {
    void SetUp() override {
        standin::Disk disk;
        const auto account = standin::Accounts(disk, tempDir() + "/accounts").generate();
        playerId = account.userId;
        authKey = account.authKey;
        publish(37, {"a.json", "b.json"});
        ASSERT_TRUE(server.start());

        const Value settings = json(R"({"manifest_appname": "mirel", "manifest_environment": "dev",
            "cdn_root": "cdn.test", "cdn_dir": "files", "gamecontent_base": "patches", "gamecontent_filename": "base.json"})");
        // Set one by one, so that whatever else `config` already holds stays in place.
        for (const auto& [key, value] : settings.members())
            config.set(key, value);
        config.set("serverUrl", server.url());
    }

    void publish(int version, const Strings& patches) {
        const Value manifest = Value::map({{"version", version}, {"patches", patches}});
        ASSERT_TRUE(platform::writeFile(tempDir() + "/served/manifest.json", toJson(manifest)));
    }

    Reply contentAtNextStart() {
        shutDown();
        boot();
        // The key is set after `boot` and before the first request that needs the remote server.
        vexlin::VexlinContext::AUTHKEY().set(authKey);
        return send("player.content.get");
    }

    std::string patchesAtNextStart() { return contentAtNextStart().result["patches"].toText(); }

    standin::StandIn server{
        {.contentRoot = tempDir() + "/served", .accountsFolder = tempDir() + "/accounts"}};
    std::string authKey;
};

TEST_F(RemoteServerTest, OnlyAReturningPlayerGetsContentWithoutTheServer) {
    server.addFault("batch", standin::Fault::REFUSED);
    // On the very first start nothing is known to fall back on, so the refusal reaches the caller.
    EXPECT_THAT(contentAtNextStart(), FailsWith(GameStatus::AB_TEST_ERROR));

    server.clearFaults();
    EXPECT_EQ(contentAtNextStart().result,
              json(R"({"appCode": "mirel", "environment": "dev", "manifestVersion": 37,
        "manifest": "37.json", "cdnRoots": ["http://cdn.test/files"], "patches": ["a.json", "b.json"]})"));
    publish(38, {"b.json", "c.json"});
    EXPECT_EQ(patchesAtNextStart(), "b.json,c.json");

    server.addFault("batch", standin::Fault::REFUSED);
    const Value offline = contentAtNextStart().result;
    EXPECT_EQ(offline["manifestVersion"], 38);
    // Offline, the patches of both manifests seen so far are named, each once, although the last
    // answer online listed only "b.json" and "c.json".
    EXPECT_EQ(offline["patches"].toText(), "a.json,b.json,c.json");
}

TEST_F(RemoteServerTest, PinnedContentHoldsUntilItIsReset) {
    // Here the request is answered with a failure, and not refused as by the other fault. The base
    // file is then pinned, which is why it remains after the faults are cleared.
    server.addFault("player.abtest", standin::Fault::FAILED);
    EXPECT_EQ(patchesAtNextStart(), "patches/base.json");
    server.clearFaults();
    EXPECT_EQ(patchesAtNextStart(), "patches/base.json");

    succeed("test.player.content.patch.add", R"({"patches": "x.json,y.json,x.json"})");
    // The second "x.json" is dropped, and the order of the others is kept.
    EXPECT_EQ(patchesAtNextStart(), "patches/base.json,x.json,y.json");

    succeed("test.player.content.reset");
    server.addFault("batch", standin::Fault::REFUSED);
    // A refusal also leads to the base file, but without pinning it: the next start gets the
    // published patches again.
    EXPECT_EQ(patchesAtNextStart(), "patches/base.json");
    server.clearFaults();
    EXPECT_EQ(patchesAtNextStart(), "a.json,b.json");
}

TEST_F(RemoteServerTest, TheSnapshotShowsTheHomePlaceWhereverThePlayerIs) {
    const std::string snapshotFile = tempDir() + "/accounts/snapshots/" + playerId + ".json";
    layouts = json(R"({"place1": {"objects": [{"buildableUID": "HUT"}]}, "place2": {}})");
    contentAtNextStart();
    succeed("player.get");
    succeed("sync.userdata");
    // Until "place1" has been entered there is no home place to show, so the command succeeds
    // without uploading.
    EXPECT_FALSE(platform::fileExists(snapshotFile));

    succeed("player.place.get", R"({"placeId": "place1"})");
    succeed("player.place.get", R"({"placeId": "place2"})");
    succeed("sync.userdata");
    const Value snapshot = json(*platform::readFile(snapshotFile));
    // The snapshot carries the player and the place as JSON inside text, so both are parsed a
    // second time.
    EXPECT_EQ(json(snapshot["playerJson"].text())["currentPlace"], "place2");
    EXPECT_EQ(json(snapshot["place1Json"].text())["objects"][0]["buildableUID"], "HUT");
    // Reading the home place for the snapshot must not move the player there.
    EXPECT_EQ(place().placeId(), "place2");

    server.addFault("batch", standin::Fault::REFUSED);
    // A server that cannot be reached does not make the command fail.
    succeed("sync.userdata");
}

} // namespace
} // namespace mirel::localserver
