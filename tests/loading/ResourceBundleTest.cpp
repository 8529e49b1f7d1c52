/*
 * Loads one bundle and checks that it completes after its required files and before its background
 * files, fetching each needed file once.
 */
#include "ServedContentTest.h"
#include "game/module/ResourceBundleModule.h"

namespace mirel::loading {
namespace {

using ResourceBundleTest = ServedContentTest;

TEST_F(ResourceBundleTest, ABundleLoadsItsRequiredFilesFirst) {
    serve({{"atf/win/a", "1"},
           {"atf/ios/b", "2"},
           {"atf2/c", "3"},
           {"cached", "4"},
           {"nested", "5"},
           {"music", "6"}});
    startGame();
    await(XResourceLoader::getInstance().loadText("CMS:cached", {}));
    // Forgets the request for the file just cached, so that a later one would show.
    takeDownloads();
    auto& module = ResourceBundleModule::instance();
    auto& home = module.codec().getItem("home");
    // The two bundles require each other, so loading has to end in spite of the circle. ATF stands
    // for the files under atf/win alone: neither b nor c is fetched.
    home.requiredFiles = {"ATF", "cached", "common"};
    module.codec().getItem("common").requiredFiles = {"nested", "home"};
    module.codec().getItem("common").backgroundFiles = {"music", "nested"};

    int completions = 0;
    // Counts a completion only while nested is there and music is not, which pins the moment
    // between the two groups.
    module.loadResourceBundle(
        &home, {this, [&] { completions += CMS::isAssetCached("nested") && !CMS::isAssetCached("music"); }});
    ASSERT_TRUE(settle([] { return CMS::isAssetCached("music"); }));
    EXPECT_EQ(completions, 1);
    EXPECT_THAT(takeDownloads(), testing::UnorderedElementsAre("a", "nested", "music"));
}

} // namespace
} // namespace mirel::loading
