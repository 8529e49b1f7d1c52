/*
 * Runs art from baked files to drawn textures in a world fixture: the constructor bakes a set of
 * art, tests then alter files, enter a place and look at what its objects show. Prebaked art comes
 * from the atlases a place names in its fileDirectory.txt, while artFrom() loads a single picture
 * or movie by address. Loading takes time, so tests step it with settle() or runFor() before they
 * look. Files have to be changed before enterPlace(), which is when a place takes up its list.
 */
#include "WorldFixture.h"
#include "foundation/Log.h"
#include "gpurenderer/art/ArtDirectory.h"
#include "gpurenderer/art/CompressedAtlasDirectory.h"
#include "gpurenderer/world/PoolableImages.h"
#include "platform/Files.h"
#include "platform/gpu/CompressedTexture.h"

namespace mirel::gpurenderer {
namespace {

class ArtTest : public WorldFixture {
protected:
    // The listener is added after bakeArt(), so `bakes` counts the COMPLETE events sent from then
    // on.
    ArtTest() {
        bakeArt();
        directory().events().addEventListener(Event::COMPLETE, this, [this] { ++bakes; });
    }

    ArtDirectory& directory() { return ArtDirectory::instance(); }
    // The file must exist, since the result is dereferenced without a check.
    std::string read(const std::string& path) { return *platform::readFile(bakedFile(path)); }
    // A failed ASSERT in a helper leaves just the helper: the test is marked as failed but runs
    // on.
    void write(const std::string& path, std::string_view bytes) {
        ASSERT_TRUE(platform::writeFile(bakedFile(path), bytes, platform::Durability::DISPOSABLE));
    }

    /// Whether an object of that art shows, and is tapped as, the placeholder.
    bool showsPlaceholder(const std::string& artId) {
        // The object is added before its art is judged. The placeholder is recognised by its width
        // of 50, and the last check makes sure that a tap at its tile still finds an object.
        const auto object = add(artId, 10, 10);
        return art(artId)->loadFailed() && object->image && object->image->width() == 50 &&
               world().getObjectUnderPoint(screenAt({10, 10})) != nullptr;
    }

    int bakes = 0;
};

TEST_F(ArtTest, PrebakedArtKeepsWhatWasAskedOfItWhileLoading) {
    enterPlace();
    ArtAssetInstance byLabel(art("walker"));
    // Both wishes are made before the art has loaded. The label wins over the number given after
    // it: the instance ends on frame 1, not 2.
    byLabel.setCurrentFrameByLabel("idle");
    byLabel.setCurrentFrame(2);
    ArtAssetInstance pastTheEnd(art("walker"));
    // A frame beyond the end is brought back into range once the art is known, here from 9 to 2.
    pastTheEnd.setCurrentFrame(9);
    ASSERT_TRUE(settle([&] { return byLabel.isReady(); }));

    EXPECT_EQ(byLabel.currentFrame(), 1);
    EXPECT_EQ(pastTheEnd.currentFrame(), 2);
    EXPECT_EQ(pastTheEnd.getNumTextures(), 4);
    EXPECT_TRUE(art("red")->ready) << "its atlas is there already";
    // Pixels carry alpha in the top byte, so this is opaque blue.
    EXPECT_EQ(platform::decodeImage(read("icons/blue.png"))->at(96, 96), 0xFF0000FF);
}

TEST_F(ArtTest, DamagedAtlasesGiveThePlaceholder) {
    for (const char* file : {"atf/shared/win/sheet1.atf", "atf/shared/sheet1.xml",
                             "atf/shared/sheet1_bfs.data", "atf/shared/sheet1.pex"}) {
        const auto sound = read(file);
        // Cutting nine bytes off the end damages one of the four files at a time. Each is enough
        // by itself to turn "red" into the placeholder, and each is put back before the next is
        // tried.
        write(file, sound.substr(0, sound.size() - 9));
        enterPlace();
        EXPECT_TRUE(showsPlaceholder("red")) << file;
        write(file, sound);
        runFor(2s);
    }
    // With the files whole again "red" is back, so a failure does not outlast the place it
    // happened in. Art that no list names, and a place called "nowhere", give the placeholder as
    // well.
    enterPlace();
    EXPECT_FALSE(showsPlaceholder("red"));
    EXPECT_TRUE(showsPlaceholder("unlisted"));
    enterPlace("nowhere");
    EXPECT_TRUE(showsPlaceholder("red"));
}

TEST_F(ArtTest, ARepeatedFrameIsSkippedAndAStaleListIsDropped) {
    // red_1 stands in two lines: the first one counts, the second is logged and skipped, so the
    // art keeps one frame. walker_2 from that same second line is still taken, and the \r at the
    // line ends does no harm.
    write("atf/twice/fileDirectory.txt", "sheet1.atf:shared:red_1\r\nsheet2.atf:shared:red_1,walker_2\r\n");
    enterPlace();
    enterPlace("twice");
    EXPECT_FALSE(showsPlaceholder("red"));
    EXPECT_EQ(art("red")->numFrames, 1);
    EXPECT_THAT(Log::getLogAsString(), testing::HasSubstr("listed twice: red_1"));
    EXPECT_THAT(CompressedAtlasDirectory::instance().getAllAssetNames(),
                testing::UnorderedElementsAre("red", "walker"));
}

TEST_F(ArtTest, AnimationsLieOnSheetsOfFewerTexels) {
    std::map<std::string, int> densities;
    for (const auto& line : split(read("atf/home/fileDirectory.txt"), "\n")) {
        if (line.empty())
            continue;
        // A line such as "sheet1.atf:shared:red_1" splits into sheet, folder and frames, so the
        // frames are read from the third part.
        const auto fields = split(line, ":");
        const auto sheet = gpu::CompressedTexture::decode(read("atf/shared/win/" + fields[0]));
        ASSERT_TRUE(sheet) << line;
        for (const auto& frame : split(fields[2], ","))
            densities[frame] = sheet->texelsPerPixel;
    }
    // A frame missing from the lists would read as 0 here and fail the comparison.
    EXPECT_EQ(densities["walker_1"], 2) << "standing still";
    EXPECT_EQ(densities["red_1"], 2);
    EXPECT_EQ(densities["walker_2"], 1) << "walking";
}

TEST_F(ArtTest, PlacesThatShareASheetInflateItOnce) {
    const auto sheetOfRed = [&] {
        const auto object = add("red", 10, 10);
        return object->image ? object->image->texture() : nullptr;
    };
    // Textures cut from one sheet share its base, so comparing bases tells whether two places draw
    // from the same upload.
    const auto base = [](const gpu::TexturePtr& texture) { return texture ? texture->base() : nullptr; };
    enterPlace();
    // Held, so that a new sheet cannot take its place in memory.
    const gpu::TexturePtr first = sheetOfRed();
    ASSERT_NE(base(first), nullptr);

    write("atf/twice/fileDirectory.txt", "sheet1.atf:shared:red_1\n");
    enterPlace("twice");
    EXPECT_EQ(base(sheetOfRed()), base(first)) << "another place that lists the same sheet";

    // `first` is still held here, yet the count drops to 0: holding a texture does not keep its
    // sheet in AtlasSheets.
    enterPlace("nowhere");
    runFor(1s);
    EXPECT_EQ(AtlasSheets::instance().size(), 0u) << "a place without the sheet lets go of it";
    enterPlace();
    EXPECT_NE(base(sheetOfRed()), nullptr);
    EXPECT_FALSE(art("red")->loadFailed());
}

TEST_F(ArtTest, APlacesSheetsMadeAheadAreTheOnesItDraws) {
    const std::string directory = address("atf/home/");
    ASSERT_EQ(AtlasSheets::instance().size(), 0u);
    // No place has been entered yet. The sheets are made from the list alone, one for each line
    // that parses, which is what the count below is compared with.
    CompressedAtlasDirectory::instance().loadSheetsAhead(directory);
    runFor(100ms);
    std::optional<AtlasListing> red;
    std::size_t sheets = 0;
    for (const auto& line : split(read("atf/home/fileDirectory.txt"), "\n")) {
        auto listing = AtlasListing::parse(line, directory);
        if (!listing)
            continue;
        ++sheets;
        if (line.find("red_1") != std::string::npos)
            red = std::move(listing);
    }
    ASSERT_TRUE(red);
    EXPECT_EQ(AtlasSheets::instance().size(), sheets) << "before the place reads its list";
    const std::string& sheet = red->addresses.texture;
    const auto ahead = *AtlasSheets::instance().sheetOf(
        sheet, std::make_shared<const std::string>(*platform::readFile(after(sheet, "file://"))));

    enterPlace();
    const auto object = add("red", 10, 10);
    ASSERT_TRUE(object->image);
    EXPECT_EQ(object->image->texture()->base(), ahead->base());
    EXPECT_FALSE(art("red")->loadFailed());
}

TEST_F(ArtTest, ABitmapStandsOnItsAnchor) {
    ArtAssetInstance tile(artFrom("grass", address("terrain/grass.png"), false));
    ASSERT_TRUE(settle([&] { return tile.isReady(); }));
    EXPECT_EQ(tile.localRect, (IntRect{-64, -48, 64, -16}));
    // A negative scale mirrors the picture, and the edges are put in order again: -64 and 64 times
    // -0.5 give 32 and -32, stored as -32 and 32. Vertically -48 and -16 double to -96 and -32.
    tile.updateLocalRectWithScale(-0.5, 2);
    EXPECT_EQ(tile.localRect, (IntRect{-32, -96, 32, -32}));

    // An address of unknown kind fails on the spot, so there is nothing to wait for.
    const auto unknownKind = artFrom("odd", "odd.txt", false);
    EXPECT_TRUE(unknownKind->ready && unknownKind->loadFailed());
}

TEST_F(ArtTest, AMovieIsDrawnFrameByFrame) {
    // "busy" is frame 2, whose inner clip runs for four frames, hence four textures. The clip
    // slides from x 0 to 6, so the bounds are 40 + 6 = 46 wide.
    write("hut.movie.json", R"({"package": "art", "symbols": {"Hut": {"labels": {"busy": 2}, "children": [
        {"rect": [20, 20], "fill": "#000", "on": 1},
        {"on": 2, "children": [{"rect": [40, 30], "fill": "#000", "keys": {"1": {"x": 0}, "4": {"x": 6}}}]}]}}})");
    ArtAssetInstance hut(artFrom("hut", address("hut.movie.json,art.Hut"), false));
    hut.setCurrentFrameByLabel("busy");
    ASSERT_TRUE(settle([&] { return hut.isReady(); }));
    ASSERT_EQ(hut.getNumTextures(), 4);
    EXPECT_EQ(hut.localRect, (IntRect{0, 16, 46, 46}));
    EXPECT_EQ(hut.getTextureInfo(3)->textureName, "hut_2_00003");
    EXPECT_EQ(hut.getTextureInfo(3)->frameX, -6);
    // The mask is measured from the picture's own corner, not from the movie's: (39, 29) is the
    // last pixel of the 40 by 30 rectangle, even on the frame that is shifted by 6.
    EXPECT_FALSE(hut.getBitmapAlphaFlags(3)->isTransparent(39, 29));

    ArtAssetInstance missing(artFrom("missing", address("hut.movie.json,art.Other"), false));
    // Failed art becomes ready too, with the placeholder as its texture, so waiting for isReady()
    // ends either way.
    ASSERT_TRUE(settle([&] { return missing.isReady(); }));
    EXPECT_TRUE(missing.artAsset()->loadFailed());
    EXPECT_EQ(missing.getTexture()->width(), 50);
}

TEST_F(ArtTest, TheBakeWaitsForTheLastTagAndSurvivesWhatCannotBeBaked) {
    enterPlace();
    // This bake is left behind by entering the place again before its picture has loaded. `bakes`
    // is still 0 further down, so it must not report completion later.
    artFrom("unfinished", address("terrain/grass1.png"), true);
    directory().doPreloading();
    enterPlace();

    const auto early = artFrom("grass", address("terrain/grass.png"), true);
    // Waits for isLoaded() rather than `ready`: the picture is there, but it becomes ready only
    // with the bake, and that waits for objectsComplete().
    ASSERT_TRUE(settle([&] { return early->isLoaded(); }));
    EXPECT_EQ(bakes, 0);
    EXPECT_FALSE(early->ready);

    ArtAssetInstance huge(artFrom("huge", address("huge.png"), true));
    ArtAssetInstance nameless(artFrom("nameless", "", true));
    directory().objectsComplete();
    ASSERT_TRUE(settle([&] { return bakes == 1; }));
    EXPECT_TRUE(early->ready);
    EXPECT_EQ(huge.getTexture()->width(), 50);
    // The placeholder lies on the same sheet as the grass, so art that could not be baked is drawn
    // from the baked sheet too.
    EXPECT_EQ(huge.getTexture()->base(), ArtAssetInstance(early).getTexture()->base());
    EXPECT_EQ(nameless.getTexture()->width(), 50);
}

} // namespace
} // namespace mirel::gpurenderer
