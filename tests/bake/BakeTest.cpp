/*
 * Bakes a small source tree in a temporary folder and checks what comes out. The fixture writes
 * sources that bake without a mistake; the tests bake them as they are or after a `put` or
 * `remove`, then compare the files that `served` reads back or the mistakes that `bake` returns as
 * text.
 */
#include "bake/Steps.h"
#include "platform/Codecs.h"
#include "platform/Files.h"
#include "platform/ImageCodec.h"
#include "support/GameTest.h"

namespace mirel::bake {
namespace {

class BakeTest : public GameTest {
protected:
    BakeTest() {
        // An icon's name goes into the braces, so `dot.png` refers to `icons/dot.png`; of a cost
        // such as `5*GOLD`, what follows the star must name a row.
        put("references.json", R"({"*.icon": {"file": "icons/{}"}, "*.cost": {"after": "*", "sheet": "*"}})");
        put("tables/a.json", R"({"Shop": [{"uid": "GOLD", "label@Strings": "NAME", "icon": "dot.png"}]})");
        put("tables/b.json", R"({"Shop": [{"uid": "hut", "[cost]": "5*GOLD", "value": {"n": 1}}]})");
        put("strings/en_US/a.json", R"({"name": "Gold", "other": "Other"})");
        put("strings/de_DE/a.json", R"({"other": "Anderes"})");
        put("places/home.json", R"({"objects": [{"buildableUID": "hut", "x": 1, "y": 0}]})");
        put("art/maps/home.map", ". 1\n, 20 hidden\n\n.,\n..\n");
        put("icons/items/dot.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 6 4"><path d="M0 0h3v4H0" fill="red"/></svg>)");
    }

    void put(const std::string& source, std::string_view text) {
        EXPECT_TRUE(platform::writeFile(tempDir() + "/in/" + source, text, platform::Durability::DISPOSABLE));
    }
    void remove(const std::string& source) { EXPECT_TRUE(platform::removePath(tempDir() + "/in/" + source)); }
    std::string bake() { return join(bakeAll(tempDir() + "/in", tempDir() + "/out"), "\n"); }
    std::string served(const std::string& path) {
        return platform::readFile(tempDir() + "/out/content/" + path).valueOr({});
    }
};

TEST_F(BakeTest, MergesSourcesIntoWhatTheGameLoads) {
    ASSERT_EQ(bake(), "");
    const auto sheets = json(*platform::gunzip(served("patches/base.json.gz")))["content"]["objects"];
    // The nested object arrives as compact JSON text, in the row after the GOLD of a.json.
    EXPECT_EQ(sheets["Shop"][1]["value"], R"({"n":1})");
    EXPECT_EQ(sheets["Strings"].size(), 2u);

    // The rule's value is itself JSON text that maps a place to its layout's path, hence the parse
    // within a parse.
    const auto layout = json(served(json(sheets["Rules"][0]["value"].text())["home"].text()));
    EXPECT_EQ(layout["placeId"], "home");
    EXPECT_EQ(layout["objects"][0]["indicatorId"], 0);
    // German has no `name`, so the English text fills in after its own.
    EXPECT_EQ(json(served("patches/strings_de_DE.json"))["content"]["objects"]["Strings"],
              json(R"([{"uid": "other", "string": "Anderes"}, {"uid": "name", "string": "Gold"}])"));

    // Tile 20 is 0x14 in the low byte, and being hidden it lacks the 0x100 that tile 1 carries;
    // first in the map's top row, it is the image's second pixel.
    EXPECT_THAT(platform::decodeImage(served("defaults/home.png"))->pixels,
                testing::ElementsAre(0xff000101, 0xff000014, 0xff000101, 0xff000101));
    const auto icon = *platform::decodeImage(served("icons/dot.png"));
    EXPECT_EQ(icon.at(2, 3), 0xffff0000);
    EXPECT_EQ(icon.at(5, 3), 0u);
}

TEST_F(BakeTest, OnlyAChangeChangesTheManifest) {
    put("files/old.txt", "old");
    ASSERT_EQ(bake(), "");
    const auto first = json(served("manifest.json"));
    ASSERT_EQ(bake(), "");
    EXPECT_EQ(json(served("manifest.json")), first);

    remove("files/old.txt");
    ASSERT_EQ(bake(), "");
    EXPECT_NE(json(served("manifest.json"))["version"], first["version"]);
    EXPECT_EQ(served("old.txt"), "");
}

TEST_F(BakeTest, NamesTheFileAndRowOfEachMistake) {
    const std::array<const char*, 3> cases[] = {
        {"tables/c.json", R"({"Shop": [{"uid": "hut"}]})", R"(Shop "hut" is defined in tables/b.json)"},
        {"tables/c.json", R"({"Shop": [{"uid": "x", "next@Shop": ["hut", "y"]}]})",
         R"(Shop "x": error: column next: there is no Shop "y")"},
        {"tables/c.json", R"({"Shop": [{"uid": "x", "cost": ["1*TIN"]}]})", R"(there is no row "TIN")"},
        {"tables/c.json", R"({"Shop": [{"uid": "x", "icon": "x.png"}]})", "nothing bakes to icons/x.png"},
        {"tables/c.json", R"({"Shop": [{"id": "x"}]})", "has no uid"},
        {"tables/c.json", R"({"Shop": [)", "line 1"},
        {"strings/en_US/b.json", R"({"Name": "x"})", "already"},
        {"strings/de_DE/b.json", R"({"typo": "x"})", "en_US has no such text"},
        {"places/far.json", R"({"objects": [{"buildableUID": "ghost", "x": 1, "y": 1}]})",
         "buildableUID names no row"},
        {"art/maps/far.map", ". 1\n\n..\n.x\n", "tile 1, 1"},
        {"icons/bad.svg", "<svg", "error"},
    };
    for (const auto& [source, text, message] : cases) {
        put(source, text);
        // The report has to begin with the added file, even where, as for a second `hut`, the
        // message also names the file that had the row first.
        EXPECT_THAT(bake(), testing::AllOf(testing::StartsWith(source), testing::HasSubstr(message)));
        // Without this, a later case that writes another file would report this mistake as well.
        remove(source);
    }
}

} // namespace
} // namespace mirel::bake
