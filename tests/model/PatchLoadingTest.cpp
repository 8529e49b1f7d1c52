/*
 * Runs patch loading from files in a temporary folder up to the events that the model sends out. A
 * test serves its files first and then calls start, which passes the settings text to the model
 * and waits for the outcome. Together the tests fix the order in which patches apply and tell a
 * fatal failure from one that is only logged.
 */
#include "ModelTest.h"

#include "foundation/Properties.h"
#include "loading/CMS.h"
#include "loading/FileManifest.h"
#include "loading/XResource.h"
#include "model/content/PatchLoader.h"
#include "platform/Codecs.h"

#include <fstream>

namespace mirel::model {
namespace {

/// Serves patches from a folder.
class PatchLoading : public ModelTest {
protected:
    PatchLoading() {
        loading::CMSManifestController::instance()
            .tryRegisterManifestClasses<loading::BasicFileManifest, loading::BasicFileManifestLoader>(
                model.cmsOptions());
        model.cmsOptions().rootUri = "file://" + tempDir();
        for (const auto type : {Model::INIT, Model::COMPLETE, Model::LOAD_FAILED})
            model.addEventListener(type, this, [this](Event& event) { events.push_back(event.type()); });
    }

    static std::string patch(std::string_view uid, std::string_view value) {
        return fmt::format(
            R"({{"content": {{"objects": {{"Constant": [{{"uid": "{}", "string": "{}"}}]}}}}}})", uid, value);
    }

    // Binary mode keeps compressed bytes intact. The stream is a temporary, so the file is closed
    // and complete when the statement ends.
    void serve(const std::string& name, const std::string& bytes) {
        std::ofstream(tempDir() + "/" + name, std::ios::binary) << bytes;
    }

    /// Starts the content, and waits until the retries of a missing file would be over.
    void start(const std::string& patchNames) {
        model.setGameCodeAndAppIDAndVersionAndEnvAndDataPaths("mirel,1,12,prod," + patchNames);
        // The first event is init; the second is either complete or loadFailed, so waiting for two
        // covers both outcomes.
        EXPECT_TRUE(runUntil([this] { return events.size() > 1; }, 30s));
    }

    std::string constant(std::string_view uid) { return model.constantCodec().getConstant(uid).string; }

    Strings events;
};

TEST_F(PatchLoading, ReadsCompressedPatchesAndSurvivesACorruptCorrection) {
    shell::Properties::instance().setAppConfig(Value::map({{"gzip_enabled", "true"}}));
    serve("base.json.gz", platform::gzip(patch("A", "base")));
    serve("broken.json.gz", "not gzip");
    serve("fix.json.gz", platform::gzip(patch("A", "fixed")));
    // The list holds plain names, and with gzip enabled the files are fetched with .gz added. The
    // damaged one in the middle is logged and passed over, and the one after it still overwrites
    // the base.
    start("base.json,broken.json,fix.json");

    EXPECT_THAT(events, ElementsAre("init", "complete"));
    EXPECT_TRUE(model.ready());
    EXPECT_EQ(constant("A"), "fixed");
    EXPECT_THAT(loggedErrors(), ElementsAre(HasSubstr("broken.json.gz")));
    EXPECT_EQ(model.gameCode(), "mirel");
    EXPECT_EQ(model.env(), "prod");
    EXPECT_EQ(model.cmsOptions().version, 12);
}

TEST_F(PatchLoading, ReadsInListOrderWhicheverArrivesFirst) {
    // Gets the init event out of the way, so that only the events of the hand-fed patches are left
    // to compare.
    start("");
    events.clear();
    const auto arrive = [](const std::string& name, const std::string& text) {
        loading::XResource resource(loading::CMS::getFileUri(name));
        resource.setComplete(std::make_shared<const std::string>(text), true);
        PatchLoader::instance().handlePatch(resource);
    };
    model.setDataPath({"abandoned.json"});
    // The new list replaces the one before it, so abandoned.json must be ignored when it arrives
    // late.
    model.setDataPath({"first.json", "second.csv", "third.json"});

    arrive("third.json", patch("A", "third"));
    arrive("abandoned.json", patch("A", "abandoned"));
    arrive("first.json", patch("A", "first"));
    // Two of the three files are here, but nothing is complete until the second arrives. Then all
    // are read in list order, so A ends as third although that file came first.
    EXPECT_THAT(events, IsEmpty());
    arrive("second.csv", "[Constant]\nuid,string\nA,second\nB,second");

    EXPECT_THAT(events, ElementsAre("complete"));
    EXPECT_EQ(constant("A"), "third");
    EXPECT_EQ(constant("B"), "second");
}

TEST_F(PatchLoading, AMissingFileEndsInAFailureThatNamesIt) {
    serve("base.json", patch("A", "base"));
    start("base.json,gone.json");

    EXPECT_THAT(events, ElementsAre("init", "loadFailed"));
    EXPECT_FALSE(model.ready());
    // The base file did arrive, but with another file missing none of its rows are applied.
    EXPECT_EQ(constant("A"), "");
    EXPECT_THAT(loggedErrors(), testing::Contains(HasSubstr("patch gone.json")));
}

TEST_F(PatchLoading, ACorruptBaseDoesNotPassForContent) {
    // The text breaks off in the middle. Unlike a damaged later patch, a damaged first one ends
    // the load in a failure.
    serve("base.json", R"({"content": {"obj)");
    start("base.json");

    EXPECT_THAT(events, ElementsAre("init", "loadFailed"));
    EXPECT_FALSE(model.ready());
}

TEST_F(PatchLoading, TheOlderVersionTextHasNoGameCode) {
    // This shorter form holds only version, environment and data paths; the game code then takes a
    // default.
    model.setGameCodeAndAppIDAndVersionAndEnvAndDataPaths("7,stage,");
    EXPECT_TRUE(runUntil([this] { return model.ready(); }));
    EXPECT_EQ(model.gameCode(), "vezadiri");
    EXPECT_EQ(model.env(), "stage");
    EXPECT_EQ(model.cmsOptions().version, 7);
}

} // namespace
} // namespace mirel::model
