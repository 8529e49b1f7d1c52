/*
 * Checks pixel work on small pictures whose results can be worked out by hand: blending, merging,
 * copying, scrolling, affine drawing, filters, noise and path filling. Most tests fill or set a
 * few pixels, run one operation and read pixels back as 0xAARRGGBB values. A picture made without
 * a colour starts out as zero, so an untouched pixel still reads as 0. Results that involve
 * rounding go through a tolerant matcher, while plain copies are compared exactly.
 */
#include "platform/display/RasterImage.h"
#include "support/Colors.h"
#include "support/GameTest.h"

#include <fmt/format.h>

namespace mirel::display {
namespace {

// Leaves room for rounding: 0x80 multiplied by 0x80 is 64.25 on a scale of 255, so an exact match
// would tie the tests to one way of rounding.
auto Near(std::uint32_t color) {
    return IsNearColor(color, 2);
}

class RasterImageTest : public GameTest {};

TEST_F(RasterImageTest, BlendModesMixAsTheirNamesSay) {
    struct Case {
        std::string_view mode;
        std::uint32_t under;
        std::uint32_t over;
        std::uint32_t expected;
    };
    // Results that leave the range are clamped per channel: adding 0xC0 and 0x80 stops at 0xFF,
    // and subtracting 0x60 from 0x40 stops at 0. For hard light, a top of 0x40 over 0x80 gives 2 *
    // 128 * 64 / 255, about 0x40, and a top of 0xC0 gives 255 - 2 * 127 * 63 / 255, about 0xC0.
    const Case cases[] = {
        {"normal", 0xFF204060, 0xFF808080, 0xFF808080},
        {"add", 0xFF204060, 0xFF405060, 0xFF6090C0},
        {"add", 0xFFC0C0C0, 0xFF808080, 0xFFFFFFFF},
        {"subtract", 0xFF806040, 0xFF204060, 0xFF602000},
        {"multiply", 0xFF808080, 0xFFFF8000, 0xFF804000},
        {"screen", 0xFF808080, 0xFF000000, 0xFF808080},
        {"screen", 0xFF808080, 0xFFFFFFFF, 0xFFFFFFFF},
        // Hard light: a dark top multiplies twice, a light one screens twice; mid grey leaves what is under.
        {"hardlight", 0xFF808080, 0xFF404040, 0xFF404040},
        {"hardlight", 0xFF808080, 0xFFC0C0C0, 0xFFC0C0C0},
        {"hardlight", 0xFF406080, 0xFF808080, 0xFF406080},
    };
    for (const Case& c : cases) {
        RasterImage under(2, 2, c.under);
        const RasterImage over(2, 2, c.over);
        under.draw(over, {}, rasterBlendNamed(c.mode));
        EXPECT_THAT(under.getPixel32(1, 1), Near(c.expected)) << c.mode;
    }
}

TEST_F(RasterImageTest, AMaskScalesTheAlphaOfAMergedCopy) {
    RasterImage target(4, 1, 0xFF000000);
    const RasterImage source(4, 1, 0xFFFFFFFF);
    RasterImage mask(4, 1);
    mask.setPixel32(1, 0, 0x80FFFFFF);
    mask.setPixel32(2, 0, 0xFFFFFFFF);
    // Source and mask are both read from x = 1 while the target is written from x = 0. Target
    // pixel 0 therefore meets the mask's 0x80 and turns half white, pixel 1 meets 0xFF and turns
    // white, and pixel 2 meets the unset mask pixel and stays black.
    target.mergePixels(source, {1, 0, 3, 1}, 0, 0, &mask, 1, 0);
    EXPECT_THAT(target.getPixel32(0, 0), Near(0xFF808080u));
    EXPECT_THAT(target.getPixel32(1, 0), Near(0xFFFFFFFFu));
    EXPECT_THAT(target.getPixel32(2, 0), Near(0xFF000000u));
}

TEST_F(RasterImageTest, CopiesAndScrollsStayInsideBothPictures) {
    RasterImage picture(4, 4, 0xFF0000FF);
    picture.setPixel32(0, 0, 0xFFFF0000);
    picture.scroll(1, 1);
    EXPECT_EQ(picture.getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(picture.getPixel32(0, 0), 0xFFFF0000u) << "what a scroll uncovers keeps its pixels";

    RasterImage small(2, 2);
    // The source corner -5 lands on -4, which shifts everything by one: source (0, 0) arrives at
    // (1, 1), while (0, 0) would need source (-1, -1), which does not exist.
    small.copyPixels(picture, {-5, -5, 100, 100}, -4, -4);
    EXPECT_EQ(small.getPixel32(0, 0), 0u) << "what lies outside the source is not copied";
    EXPECT_EQ(small.getPixel32(1, 1), 0xFFFF0000u);
    // A target position wholly outside the picture writes nothing, and reading a pixel outside the
    // 2 by 2 picture gives 0.
    small.copyPixels(picture, {0, 0, 4, 4}, 1000, -1000);
    EXPECT_EQ(small.getPixel32(5, 5), 0u);
}

TEST_F(RasterImageTest, ChannelCopiesWorkOnStraightColours) {
    RasterImage target(1, 1, 0xFF336699);
    const RasterImage source(1, 1, 0x40FF0000);
    target.copyChannel(source, {0, 0, 1, 1}, 0, 0, RasterChannel::ALPHA, RasterChannel::ALPHA);
    EXPECT_THAT(target.getPixel32(0, 0), Near(0x40336699u));
    // The source has alpha 0x40, so its red would be about 0x40 if it were read premultiplied. The
    // expected blue of 0xFF shows that the straight value is copied, and the target's new alpha
    // stays as it is.
    target.copyChannel(source, {0, 0, 1, 1}, 0, 0, RasterChannel::RED, RasterChannel::BLUE);
    EXPECT_THAT(target.getPixel32(0, 0), Near(0x403366FFu));
}

TEST_F(RasterImageTest, AffineDrawsTakeTheNearestOrABlendOfTexels) {
    RasterImage source(2, 1);
    source.setPixel32(0, 0, 0xFF000000);
    source.setPixel32(1, 0, 0xFFFFFFFF);
    RasterImage nearest(4, 1);
    // Pixels are sampled at their centres: target pixel 1 maps back to 1.5 / 2 = 0.75, inside the
    // black texel, and pixel 2 to 1.25, inside the white one.
    nearest.draw(source, Matrix::scaling(2, 1));
    EXPECT_EQ(nearest.getPixel32(1, 0), 0xFF000000u);
    EXPECT_EQ(nearest.getPixel32(2, 0), 0xFFFFFFFFu);

    RasterImage smooth(4, 1);
    smooth.draw(source, Matrix::scaling(2, 1), RasterBlend::NORMAL, {}, true);
    // The same 0.75 lies a quarter of the way between the texel centres 0.5 and 1.5, so a linear
    // blend gives about 0x40. The wide limits only demand that the value is neither texel's own.
    const std::uint32_t between = smooth.getPixel32(1, 0) & 0xFF;
    EXPECT_GT(between, 0x20u);
    EXPECT_LT(between, 0xE0u);

    RasterImage clipped(4, 1);
    clipped.draw(source, Matrix::scaling(2, 1), RasterBlend::NORMAL, gpu::PixelRect{0, 0, 2, 1});
    EXPECT_EQ(clipped.getPixel32(2, 0), 0u);
    EXPECT_EQ(clipped.getPixel32(0, 0), 0xFF000000u);
}

TEST_F(RasterImageTest, ColourMatricesAndKernelsWorkOnColoursAndKeepAlpha) {
    RasterImage picture(3, 1, 0x80102030);
    // Each row of five makes one output channel from red, green, blue, alpha and a constant. Here
    // red becomes blue + 10 (0x30 + 10 = 0x3A), blue becomes the old red, and green and alpha pass
    // through.
    const ColorMatrix swapAndLift = {0, 0, 1, 0, 10, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    picture.applyColorMatrix(picture, picture.rect(), 0, 0, swapAndLift);
    EXPECT_THAT(picture.getPixel32(0, 0), Near(0x803A2010u));

    RasterImage heights(3, 1, 0xFF000000);
    heights.setPixel32(1, 0, 0xFF000010);
    RasterImage relief(3, 1);
    // The kernel takes the right neighbour minus the left one and adds 128. Blue at pixel 0 is
    // 0x80 + 0x10 = 0x90, with the edge pixel as its own left neighbour, and at pixel 2 it is 0x80
    // - 0x10 = 0x70.
    relief.applyConvolution(heights, heights.rect(), 0, 0, {0, 0, 0, -1, 0, 1, 0, 0, 0}, 1, 128);
    EXPECT_THAT(relief.getPixel32(0, 0), Near(0xFF808090u));
    EXPECT_THAT(relief.getPixel32(2, 0), Near(0xFF808070u)) << "beyond the edge the edge pixel stands in";
}

TEST_F(RasterImageTest, NoiseIsOpaqueColourfulAndTheSameForASeed) {
    RasterImage one(16, 16);
    RasterImage same(16, 16);
    RasterImage other(16, 16);
    one.noise(42);
    same.noise(42);
    other.noise(43);
    EXPECT_EQ(one.data, same.data);
    EXPECT_NE(one.data, other.data);
    EXPECT_TRUE(std::ranges::all_of(one.data, [](std::uint32_t pixel) { return pixel >> 24 == 0xFF; }));
    // Grey noise would have equal red and blue in every pixel, so a single pixel where they differ
    // is proof enough.
    EXPECT_TRUE(std::ranges::any_of(one.data, [](std::uint32_t pixel) {
        return (pixel >> 16 & 0xFF) != (pixel & 0xFF);
    })) << "the channels are drawn apart";
}

TEST_F(RasterImageTest, PathsSharingAnEdgeCoverItOnceWithoutSeams) {
    RasterImage target(16, 16);
    RasterPaths paths;
    // Neither triangle is closed by a third line; filling joins the last point to the first.
    // Blending each triangle's half-covered diagonal pixels separately would give 0.25 + 0.25 *
    // 0.75 = 0.44, about 0x70, and show as a seam instead of 0x80.
    paths.beginFill(0xFF0000, 0.5);
    paths.moveTo(0, 0);
    paths.lineTo(16, 0);
    paths.lineTo(0, 16);
    paths.beginFill(0xFF0000, 0.5);
    paths.moveTo(16, 0);
    paths.lineTo(16, 16);
    paths.lineTo(0, 16);
    paths.endFill();
    paths.renderInto(target, target.rect());
    EXPECT_TRUE(std::ranges::all_of(target.data, [](std::uint32_t pixel) { return pixel >> 24 == 0x80; }))
        << "every pixel is covered by exactly one half-opaque triangle";
}

TEST_F(RasterImageTest, PictureFillsRepeatOrCarryTheirEdgesOn) {
    auto tile = std::make_shared<RasterImage>(2, 1);
    tile->setPixel32(0, 0, 0xFFFF0000);
    tile->setPixel32(1, 0, 0xFF0000FF);
    for (const bool repeat : {true, false}) {
        RasterImage target(6, 1);
        RasterPaths paths;
        paths.beginBitmapFill(tile, Matrix::translation(0, 0), repeat, false);
        paths.drawRect(0, 0, 6, 1);
        paths.endFill();
        paths.renderInto(target, target.rect(), Point(0, 0));
        // Pixel 2 tells the modes apart: repeating wraps it to texel 0, which is red, while
        // otherwise the last texel, blue, carries on. Pixel 5 is blue both ways, since 5 mod 2 is
        // 1.
        EXPECT_EQ(target.getPixel32(2, 0), repeat ? 0xFFFF0000u : 0xFF0000FFu);
        EXPECT_EQ(target.getPixel32(5, 0), 0xFF0000FFu);
    }

    RasterImage clipped(6, 1);
    RasterPaths paths;
    paths.beginFill(0x00FF00);
    paths.drawRect(0, 0, 6, 1);
    // The fill is still open here, as no endFill() came before, and it is painted all the same.
    // The rectangle lets only pixels 2 and 3 be written, although the path is six pixels wide.
    paths.renderInto(clipped, {2, 0, 2, 1}, Point(1, 0));
    EXPECT_EQ(clipped.getPixel32(1, 0), 0u);
    EXPECT_EQ(clipped.getPixel32(3, 0), 0xFF00FF00u);
    EXPECT_EQ(clipped.getPixel32(4, 0), 0u);
}

} // namespace
} // namespace mirel::display
