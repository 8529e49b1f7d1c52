/*
 * Checks that sheet lookups follow each change of content. The fixture writes a manifest and one
 * base patch to a temporary folder, and the test then changes them by refresh, addPatch and
 * addFile. Each step builds on the one before, so their order matters.
 */
#include "platform/Files.h"
#include "standin/ContentNetwork.h"
#include "support/GameTest.h"

namespace mirel::standin {
namespace {

class ContentNetworkTest : public GameTest {
protected:
    void SetUp() override {
        write("patches/base.json", R"({"content": {"objects": {"PlayerScalar": [
            {"uid": "LEVEL", "default": 1}, {"uid": "PVP_ACTION_COUNT", "default": 5}]}}})");
        write("manifest.json", R"({"version": 1, "patches": ["patches/base.json"],
            "files": {"patches/base.json": "first"}})");
        ASSERT_TRUE(network.refresh());
    }

    void write(const std::string& path, std::string_view text) {
        ASSERT_TRUE(platform::makeFolder(tempDir() + "/patches"));
        ASSERT_TRUE(platform::writeFile(tempDir() + "/" + path, text));
    }

    double defaultOf(std::string_view uid) { return network.sheet("PlayerScalar")[uid]["default"].toNumber(-1); }

    // Constructed before SetUp writes the files, so the refresh there has to come after the
    // writes.
    ContentNetwork network{tempDir()};
};

TEST_F(ContentNetworkTest, ASheetFollowsEveryChangeOfItsPatches) {
    EXPECT_EQ(defaultOf("LEVEL"), 1);
    EXPECT_EQ(defaultOf("PVP_ACTION_COUNT"), 5);

    // A fresh bake is read with the manifest.
    write("patches/base.json", R"({"content": {"objects": {"PlayerScalar": [{"uid": "LEVEL", "default": 2}]}}})");
    ASSERT_TRUE(network.refresh());
    EXPECT_EQ(defaultOf("LEVEL"), 2);
    // The new bake replaces the old rows whole: without a PVP_ACTION_COUNT row the lookup falls
    // back to -1, not 5.
    EXPECT_EQ(defaultOf("PVP_ACTION_COUNT"), -1);

    const std::string patch = tempDir() + "/later.json";
    ASSERT_TRUE(platform::writeFile(patch, R"({"PlayerScalar": [{"uid": "LEVEL", "default": 3}]})"));
    ASSERT_TRUE(network.addPatch(patch));
    EXPECT_EQ(defaultOf("LEVEL"), 3);

    network.addFile("patches/base.json",
                    R"({"content": {"objects": {"PlayerScalar": [{"uid": "PVP_ACTION_COUNT", "default": 7}]}}})");
    EXPECT_EQ(defaultOf("PVP_ACTION_COUNT"), 7);
    // The replaced base file no longer has LEVEL, so 3 shows that the later patch still applies.
    EXPECT_EQ(defaultOf("LEVEL"), 3);
}

} // namespace
} // namespace mirel::standin
