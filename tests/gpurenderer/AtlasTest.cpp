/*
 * Checks how pictures are packed into sheets and how the results are described: RectContainer
 * finds a spot for one rectangle, BundleDynamicAtlas spreads whole sets of frames over sheets with
 * it or refuses them, BitmapAlphaFlags keeps a bit for each pixel, and AtlasListing turns a line
 * of text into file addresses and frames. The tests work on plain values and need no world or
 * files.
 */
#include "gpurenderer/art/CompressedAtlasDirectory.h"
#include "gpurenderer/textureAtlas/EfficientPacker.h"
#include "platform/Device.h"
#include "platform/Random.h"
#include "support/GameTest.h"

namespace mirel::gpurenderer {
namespace {

using gpu::PixelRect;
using testing::ElementsAre;
using AtlasTest = GameTest;

// Makes `count` pictures of one size, named by key and index, as the frames of a single piece of
// art.
TextureItems pictures(const std::string& key, int count, int width, int height) {
    TextureItems items;
    for (int index = 0; index < count; ++index)
        items.emplace_back(width, height, TextureInfo{.textureName = textureNameOf(key, index)});
    return items;
}

TEST_F(AtlasTest, TheContainerGrowsAndSlidesRectanglesTogether) {
    RectContainer sheet;
    std::vector<PixelRect> rects{{0, 0, 90, 20}, {0, 0, 80, 80}, {0, 0, 60, 60}, {0, 0, 40, 30}};
    for (auto& rect : rects)
        ASSERT_TRUE(sheet.addAtEmptySpotAutoGrow(rect, 2048, 2048));
    // The last rectangle is slid until it touches two others: x 80 is the right edge of the second
    // (0 + 80), y 60 the bottom of the third (0 + 60).
    EXPECT_THAT(rects, ElementsAre(PixelRect{0, 0, 90, 20}, PixelRect{0, 20, 80, 80},
                                   PixelRect{90, 0, 60, 60}, PixelRect{80, 60, 40, 30}));
    // Corners are the spots left to try, for example {0, 100} below the second rectangle (20 + 80)
    // and {150, 0} right of the third (90 + 60).
    EXPECT_EQ(sheet.corners(),
              (std::vector<RectContainer::Corner>{{0, 100}, {80, 20}, {150, 0}, {80, 90}, {120, 60}}));

    // A refused rectangle must not leave the sheet enlarged. It stays at 256 by 128, the powers of
    // two that hold an extent of 150 by 100.
    PixelRect tooLarge{0, 0, 2048, 2048};
    EXPECT_FALSE(sheet.addAtEmptySpotAutoGrow(tooLarge, 2048, 2048));
    EXPECT_EQ(std::pair(sheet.w(), sheet.h()), std::pair(256, 128));
}

TEST_F(AtlasTest, PicturesKeepTheirGapAndAnimationsStayOnOneSheet) {
    BundleDynamicAtlas::Frames frames;
    for (int i = 0; i < 90; ++i) {
        const auto key = frameKey("art", i);
        // Every ninth piece of art, ten in all, has eight pictures and the other 80 have one,
        // which is where the total of 80 + 10 * 8 comes from. The 1 added to the random size rules
        // out empty pictures.
        frames[key] =
            pictures(key, i % 9 ? 1 : 8, 1 + platform::Random::below(600), 1 + platform::Random::below(600));
    }
    const auto sheets = BundleDynamicAtlas::layOutSheets(frames);
    EXPECT_GT(sheets.size(), 3u);

    std::map<std::string, const Sheet*> homes;
    std::size_t placed = 0;
    for (const auto& sheet : sheets) {
        std::vector<Rectangle> taken;
        for (const auto* item : sheet) {
            const auto [x, y, width, height] = item->placement;
            // Each picture claims an extra pixel to the right and below. For one at the sheet's
            // edge that pixel falls outside, hence 2049 and not 2048.
            const Rectangle withGap(x, y, width + 1, height + 1);
            EXPECT_TRUE(Rectangle(0, 0, 2049, 2049).contains(withGap));
            EXPECT_TRUE(
                std::ranges::none_of(taken, [&](const auto& other) { return other.intersects(withGap); }));
            // emplace() keeps the first sheet noted for a key, so a later frame of the same art on
            // another sheet fails here.
            EXPECT_EQ(homes.emplace(frameKeyOfTexture(item->textureName()), &sheet).first->second, &sheet);
            taken.push_back(withGap);
        }
        placed += sheet.size();
    }
    EXPECT_EQ(placed, 80u + 10 * 8);

    // Three sets that fit no sheet: a picture of the full width, five squares of 1000 where two
    // rows of two are the most that fit, and art without pictures.
    for (const auto& items : {pictures("a_1", 1, 2048, 1), pictures("a_1", 5, 1000, 1000), TextureItems()}) {
        BundleDynamicAtlas::Frames impossible{{"a_1", items}};
        EXPECT_THROW(BundleDynamicAtlas::layOutSheets(impossible), std::runtime_error);
    }
}

TEST_F(AtlasTest, AMaskHasOneBitAPixelAndEndsAtItsEdges) {
    gpu::Pixels bitmap(3, 2);
    // A pixel counts as solid when its alpha is not 0, so 0x01000000 does and 0x00FFFFFF does not.
    // The rows give 101 and 101, joined without padding and filled up with zeros: 10110100, or B4.
    bitmap.data = {0xFF000000, 0x00FFFFFF, 0x01000000, 0xFF000000, 0, 0xFF000000};
    const BitmapAlphaFlags mask(bitmap);
    EXPECT_EQ(mask.byteArray(), "\xB4");
    EXPECT_EQ(mask.dump(), "X0X\nX0X\n");
    // Outside points need a check of their own. As a plain bit index, (3, 0) would be bit 3 and
    // (-1, 1) bit 2, and both of those are set.
    EXPECT_TRUE(mask.isTransparent(3, 0));
    EXPECT_TRUE(mask.isTransparent(-1, 1));
}

TEST_F(AtlasTest, ListLinesNameTheFilesOfAnAtlas) {
    // The device decides the folder of the texture, here "ios"; the other files of the atlas lie
    // directly in the shared folder.
    platform::Device::instance().manufacturer = "Some iOS";
    const std::pair<const char*, AtlasAddresses> cases[] = {
        {"t.atf:oak_1\r", {"CMS:atf/p/ios/t.atf", "CMS:atf/p/t.xml", "CMS:atf/p/t_bfs.data", ""}},
        {"t.atf::oak_1:0", {"CMS:atf/p/ios/t.atf", "CMS:atf/p/t.xml", "CMS:atf/p/t_bfs.data", ""}},
        {"t.atf:oak_1:1",
         {"CMS:atf/p/ios/t.atf", "CMS:atf/p/t.xml", "CMS:atf/p/t_bfs.data", "CMS:atf/p/t.pex"}},
        {"t.atf:s:oak_1:1",
         {"CMS:atf/s/ios/t.atf", "CMS:atf/s/t.xml", "CMS:atf/s/t_bfs.data", "CMS:atf/s/t.pex"}},
    };
    // The list's own folder "p" is used when the line names none or leaves it blank, and "s"
    // replaces it when given. A closing 1 adds the .pex file, a closing 0 or nothing leaves it
    // empty, and a trailing \r is cut off.
    for (const auto& [line, addresses] : cases) {
        const auto listing = AtlasListing::parse(line, "CMS:atf/p/");
        EXPECT_EQ(listing->addresses, addresses) << line;
        EXPECT_THAT(listing->entries, ElementsAre(AtlasListing::Entry{"oak", 1})) << line;
    }
    // The frame number follows the last underscore, so "big_oak_12" is frame 12 of "big_oak". With
    // no number, or one that cannot be read, the frame is 0.
    EXPECT_EQ(AtlasListing::parse("t.atf:big_oak_12,bare,odd_x", "")->entries,
              (std::vector<AtlasListing::Entry>{{"big_oak", 12}, {"bare", 0}, {"odd", 0}}));
    EXPECT_FALSE(AtlasListing::parse("", ""));
}

} // namespace
} // namespace mirel::gpurenderer
