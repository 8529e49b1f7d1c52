/*
 * Paints small known scenes into an offscreen window, reads the pixels back and compares them with
 * colours worked out by hand or with a second drawing that takes a plainer path. A frame runs in a
 * fixed order: it is begun, drawn into, ended where the renderer keeps its picture, then read
 * back. The renderer's figures for draw calls, uploads, painted pixels and texture bytes show
 * whether the cheaper path was really taken. The tests share one scene and one window instance, so
 * a test that switches a mode inside a loop has to switch it back. Some need no window: those of
 * damage rectangles, compressed texture files, touches and particles.
 */
#include "platform/Window.h"
#include "platform/Xml.h"
#include "platform/gpu/CompressedTexture.h"
#include "platform/gpu/Damage.h"
#include "platform/gpu/Filter.h"
#include "platform/gpu/Image.h"
#include "platform/gpu/ParticleSystem.h"
#include "platform/gpu/Renderer.h"
#include "platform/gpu/Scene.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/TextureAtlas.h"
#include "support/Colors.h"
#include "support/GameTest.h"

#include <cmath>
#include <malloc.h>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
// The address sanitizer's own allocator answers this; the compiler ships no header of it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace mirel::gpu {
namespace {

using testing::ElementsAre;

// Colours are written alpha first, then red, green and blue, with the channels already multiplied
// by alpha: half transparent red is 0x80800000, not 0x80FF0000.
constexpr std::uint32_t BLACK = 0xFF000000;
constexpr std::uint32_t RED = 0xFFFF0000;
constexpr std::uint32_t GREEN = 0xFF00FF00;
constexpr std::uint32_t BLUE = 0xFF0000FF;

// Leaves a tolerance of 2 for results that passed through blending arithmetic. Flat opaque texels
// go through none, and the tests compare those with EXPECT_EQ.
auto IsColor(std::uint32_t expected) {
    return IsNearColor(expected, 2);
}

/// Each texel unlike its neighbours, so that every level of a mipmapped texture and its filtering show.
Pixels unlikeNeighbours(int width, int height) {
    Pixels content(width, height);
    // The products wrap at 32 bits, and the shift by 8 leaves 24 bits, so the hash never reaches
    // the alpha byte. Texel (1, 0) gives 0x9E3779B1, which is shifted to 0x9E3779 and stored as
    // 0xFF9E3779.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            content.at(x, y) =
                0xFF000000 | ((std::uint32_t(x) * 2654435761u ^ std::uint32_t(y) * 40503u) >> 8);
    return content;
}

/// A mipmapped sheet of `content`, which must outlive it, in one patch.
std::unique_ptr<BaseTexture> sheetOf(const Pixels& content) {
    return std::make_unique<BaseTexture>(
        content.width, content.height,
        BaseTexture::patchesInTurn(content.height,
                                   [&content](const BaseTexture::PatchSink& sink) {
                                       sink({0, 0, content.width, content.height}, content.data.data());
                                   }),
        true);
}

/// The same texels as a picture, which goes up with all its levels.
std::unique_ptr<BaseTexture> pictureOf(const Pixels& content) {
    // The source copies `content` whenever it is asked, and holds it by reference, so `content`
    // has to outlive this texture too.
    return std::make_unique<BaseTexture>(content.width, content.height,
                                         BaseTexture::PixelSource([&content] { return content; }), true);
}

// Opens a small offscreen window for each test and offers ways to draw in it: through the scene,
// as `drawScene` and `drawKept` do, or straight through the renderer, as `drawRow` and
// `drawShrunk` do. At the default size a whole painting is 64 * 48 = 3,072 pixels, the figure that
// the limits on painted pixels are measured against.
class GpuTest : public GameTest {
protected:
    // The window opens in the constructor, not in a later set-up step, so whatever must hold
    // before it opens has to be arranged by a base class constructed earlier.
    explicit GpuTest(int width = 64, int height = 48) {
        window().open({.width = width, .height = height, .offscreen = true});
    }

    platform::Window& window() { return platform::Window::instance(); }
    Renderer& renderer() { return window().renderer(); }

    // The image is returned so that a test can change it after the first frame. Children draw in
    // the order they were added, so later ones lie on top unless depth decides.
    std::shared_ptr<Image> add(Sprite& parent, TexturePtr texture, Point position = {}) {
        auto image = std::make_shared<Image>(std::move(texture));
        image->setPosition(position);
        parent.addChild(image);
        return image;
    }

    // Reads the pixels without ending the frame, which suits a renderer that is not retained. With
    // a retained one use `drawKept`, as there the picture is painted when the frame ends.
    Pixels drawScene() {
        window().beginFrame();
        Scene::instance().render(renderer());
        return renderer().readPixels();
    }

    /// Draws the scene into a kept picture, which a retained renderer paints only where it changed.
    Pixels drawKept() {
        window().beginFrame();
        Scene::instance().render(renderer());
        // Has to come before the pixels are read: a retained renderer compares the frame's calls
        // with those of the last frame here, and paints the difference.
        renderer().endFrame();
        return renderer().readPixels();
    }

    /// Draws a row of smoothed pixels, each from the texture that `order` names there, checks that each shows
    /// its texture's colour, and answers in how many draw calls.
    int drawRow(const std::vector<std::unique_ptr<BaseTexture>>& textures,
                std::span<const std::uint32_t> colors, const std::vector<int>& order) {
        // Each quad is one pixel, side by side in row 0, so the pixel at x tells which texture the
        // quad at place x really sampled.
        window().beginFrame();
        for (int x = 0; x < int(order.size()); ++x)
            renderer().draw(textures[order[x]].get(), makeQuad(float(x), 0, 1, 1),
                            {.smoothing = Smoothing::TRILINEAR});
        const auto frame = renderer().readPixels();
        for (int x = 0; x < int(order.size()); ++x)
            EXPECT_EQ(frame.at(x, 0), colors[order[x]]) << x;
        // Asked for after the pixels were read, when the whole row has been painted.
        return renderer().stats().drawCalls;
    }

    /// Draws `texture` trilinear over black, `texelsAPixel` of its texels to a pixel, turned by `turn`
    /// radians about its middle.
    Pixels drawShrunk(BaseTexture& texture, float texelsAPixel, float turn = 0) {
        // A 128 texel side at 3 texels a pixel comes out 42.7 pixels long. Close up the quad may
        // pass the window's edge, as 128 / 1.5 = 85 pixels does, and only the part inside is
        // compared.
        const float width = float(texture.width()) / texelsAPixel;
        const float height = float(texture.height()) / texelsAPixel;
        // The odd offset keeps the quad off whole pixels. A quad at whole pixels with a texel to a
        // pixel shows its texels unfiltered, which would leave the choice of mipmap level untested
        // at that size.
        Quad quad = makeQuad(0.3f, 0.6f, width, height);
        if (turn != 0) {
            const float middleX = 0.3f + width / 2;
            const float middleY = 0.6f + height / 2;
            for (Vertex& corner : quad) {
                // Both distances are taken before either coordinate is written, since each turned
                // coordinate needs the old x and the old y.
                const float x = corner.x - middleX;
                const float y = corner.y - middleY;
                corner.x = middleX + x * std::cos(turn) - y * std::sin(turn);
                corner.y = middleY + x * std::sin(turn) + y * std::cos(turn);
            }
        }
        window().beginFrame();
        renderer().clear(BLACK);
        renderer().draw(&texture, quad, {.smoothing = Smoothing::TRILINEAR});
        return renderer().readPixels();
    }
};

TEST_F(GpuTest, BlendsClipsAndRecolours) {
    // The texel is half transparent red over 0xFF80C040. Normal: red is 0x80 + 0x80 / 2 = 0xC0,
    // green 0xC0 / 2 = 0x60, blue 0x40 / 2 = 0x20. Multiply: red is 0x80 * 0x80 / 0xFF + 0x40 =
    // 0x80, the others as before. Add: red is 0x80 + 0x80, held at 0xFF, and the others stay.
    const std::pair<BlendMode, std::uint32_t> cases[] = {{BlendMode::NORMAL, 0xFFC06020},
                                                         {BlendMode::MULTIPLY, 0xFF806020},
                                                         {BlendMode::ADD, 0xFFFFC040},
                                                         {BlendMode::DARKEN, 0xFF808040}};
    BaseTexture halfRed(Pixels(1, 1, 0x80800000));
    for (const auto& [blend, expected] : cases) {
        window().beginFrame();
        renderer().clear(0xFF80C040);
        // Set after the clear, because a scissor clips clears too, and the pixel just below the
        // clip is expected to show the clear's colour.
        renderer().setScissor(PixelRect{0, 0, 10, 10});
        renderer().draw(&halfRed, makeQuad(0, 0, 64, 48), {blend});
        const auto frame = renderer().readPixels();
        EXPECT_THAT(frame.at(9, 9), IsColor(expected));
        // The clip's rows are 0 to 9, so (9, 9) is its last pixel and (9, 10) the first one below
        // it.
        EXPECT_EQ(frame.at(9, 10), 0xFF80C040);
    }

    const auto target = BaseTexture::renderTarget(2, 2);
    renderer().pushTarget(*target);
    // Four rows of five, for red, green, blue and alpha, the fifth entry being added. Red becomes
    // 0, green takes the old red, blue becomes 255 and alpha stays. The matrix meets the colour
    // without its alpha: red 0xFF at alpha 0x80 becomes green and blue 0xFF, multiplied again to
    // 0x80008080.
    renderer().setColorMatrix(ColorMatrix{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 1, 0});
    renderer().draw(&halfRed, makeQuad(0, 0, 2, 1));
    // With a target pushed, the pixels read are the target's, top row first. The quad covers that
    // row alone, so the two pixels below stay transparent.
    EXPECT_THAT(renderer().readPixels().data, ElementsAre(IsColor(0x80008080u), IsColor(0x80008080u), 0, 0));
}

TEST_F(GpuTest, AClippedClearLeavesEachPixelAsAWholeClearDoesAndNoneBesides) {
    // Opaque, translucent and transparent, and channels that no half float holds exactly.
    const std::uint32_t colours[] = {0xFF80C040, 0x80402010, 0x00000000, 0x7F7E3D01, 0xFFFFFFFF, 0xC9B37F55};
    const PixelRect clip{3, 5, 17, 9};
    // The clip's right and bottom edges lie outside it: columns 3 to 19 and rows 5 to 13 are in.
    const auto inClip = [&](int x, int y) {
        return x >= clip.x && x < clip.x + clip.width && y >= clip.y && y < clip.y + clip.height;
    };
    const auto target = BaseTexture::renderTarget(32, 24);
    for (const bool onScreen : {true, false}) {
        for (const std::uint32_t colour : colours) {
            // Lifts the scissor first, since the clear would otherwise reach only the clip that an
            // earlier step left in force.
            const auto clearedWhole = [&](std::uint32_t argb) {
                renderer().setScissor(std::nullopt);
                renderer().clear(argb);
                return renderer().readPixels();
            };
            window().beginFrame();
            if (!onScreen)
                renderer().pushTarget(*target);
            // What an unclipped clear leaves is the measure inside the clip, and the blue picture
            // taken next is the measure outside it. The target is left blue for the clipped clear
            // that follows.
            const Pixels whole = clearedWhole(colour);
            const Pixels before = clearedWhole(BLUE);
            // A colour matrix recolours draws, never a clear.
            renderer().setColorMatrix(ColorMatrix{0, 0, 0, 0, 9, 0, 0, 0, 0, 9, 0, 0, 0, 0, 9, 0, 0, 0, 0, 255});
            renderer().setScissor(clip);
            renderer().clear(colour);
            renderer().setColorMatrix(std::nullopt);
            renderer().setScissor(clip);
            // Read with the clip in force, and still the whole target is expected, as the pixels
            // outside the clip are compared too.
            const Pixels clipped = renderer().readPixels();
            if (!onScreen)
                renderer().popTarget();
            // And once more with no matrix in force.
            if (!onScreen)
                renderer().pushTarget(*target);
            // Called for its effect, not for its pixels: it paints over the first clipped clear,
            // so that the second starts from the same blue.
            clearedWhole(BLUE);
            renderer().setScissor(clip);
            renderer().clear(colour);
            const Pixels plain = renderer().readPixels();
            if (!onScreen)
                renderer().popTarget();
            for (int y = 0; y < whole.height; ++y)
                for (int x = 0; x < whole.width; ++x) {
                    // Compared with a whole clear's pixel rather than with `colour`, so that any
                    // rounding of a channel on its way into the target is the same on both sides.
                    // That allows an exact comparison.
                    const std::uint32_t expected = inClip(x, y) ? whole.at(x, y) : before.at(x, y);
                    ASSERT_EQ(clipped.at(x, y), expected) << std::hex << colour << " at " << std::dec << x << ", "
                                                          << y << (onScreen ? " on the screen" : " in a target");
                    ASSERT_EQ(plain.at(x, y), expected) << std::hex << colour << " at " << std::dec << x << ", "
                                                        << y << (onScreen ? " on the screen" : " in a target");
                }
        }
    }
}

TEST_F(GpuTest, QuadsOfOneCallKeepTheirOwnCornerColoursWhiteOrNot) {
    BaseTexture gray(Pixels(1, 1, 0xFF808080));
    Quad white = makeQuad(0, 0, 1, 1);
    // The corner colour is multiplied into the texel: red at half alpha times grey 0x80 gives red
    // 0x40 and no green or blue, which over black is 0xFF400000. The white quad leaves the grey as
    // it is.
    Quad tinted = makeQuad(1, 0, 1, 1);
    for (Vertex& vertex : tinted)
        vertex.color = Color::of(0xFF0000, 0.5);
    // White first and tinted first: the corners of either make a call tinted or not.
    for (const bool whiteFirst : {true, false}) {
        window().beginFrame();
        renderer().clear(BLACK);
        renderer().draw(&gray, whiteFirst ? white : tinted);
        renderer().draw(&gray, whiteFirst ? tinted : white);
        const auto frame = renderer().readPixels();
        // Both quads have the same texture and state and differ in their corners alone, so a tint
        // must not split the call.
        EXPECT_EQ(renderer().stats().drawCalls, 1);
        EXPECT_THAT(frame.at(0, 0), IsColor(0xFF808080)) << whiteFirst;
        EXPECT_THAT(frame.at(1, 0), IsColor(0xFF400000)) << whiteFirst;
    }
}

/// Llvmpipe paints on the calling thread, as in a real window of up to 1280 x 720, from before the window
/// opens.
struct PaintingOnTheCallingThread {
    static constexpr const char* VARIABLE = "LP_NUM_THREADS";
    // Members are initialised before the constructor's body runs, so this reads the variable as it
    // was before the body overwrites it. It is null when the variable was not set.
    const char* const set = std::getenv(VARIABLE);
    // A copy, because the text that getenv points to may not survive the setenv in the
    // constructor. An empty optional remembers that there was no variable, so the destructor
    // removes it rather than leaving it empty.
    const std::optional<std::string> before = set ? std::optional<std::string>(set) : std::nullopt;

    PaintingOnTheCallingThread() { setenv(VARIABLE, "0", 1); }
    ~PaintingOnTheCallingThread() {
        if (before)
            setenv(VARIABLE, before->c_str(), 1);
        else
            unsetenv(VARIABLE);
    }
};

// The order of the bases matters. They are constructed from left to right, so the variable is set
// before GpuTest opens the window, and destroyed in reverse, so it is put back only after
// GpuTest's part is gone.
class GpuOnTheCallingThreadTest : PaintingOnTheCallingThread, public GpuTest {};

TEST_F(GpuOnTheCallingThreadTest, AFrameOfManyDrawCallsLeavesASoftwareGpuHoldingLittle) {
#ifdef __GLIBC__
    if (!Renderer::paintsInSoftware())
        GTEST_SKIP() << "what a GPU of its own holds is not on the heap";
    const auto heap = [] {
        // Adds what malloc has handed out from its arenas to what it mapped separately, since
        // large blocks are counted only in the second figure.
        const struct mallinfo2 info = mallinfo2();
        return std::int64_t(info.uordblks + info.hblkhd);
    };
    // Textures that alternate draw apart, as the mist's clouds clipped each to its ink do.
    BaseTexture red(Pixels(1, 1, RED));
    BaseTexture blue(Pixels(1, 1, BLUE));
    // Both textures are drawn once before the heap is measured, so that what the first use of each
    // costs is not counted against the thousand calls.
    window().beginFrame();
    renderer().draw(&red, makeQuad(0, 0, 1, 1));
    renderer().draw(&blue, makeQuad(1, 0, 1, 1));
    const std::int64_t before = heap();
    constexpr int CALLS = 1000;
    // Fills the window row by row, 64 quads to a row, with red at even i and blue at odd. Pixel
    // (63, 8) belongs to i = 8 * 64 + 63 = 575 and so is blue. The first two quads repeat what was
    // drawn before the measurement.
    for (int i = 0; i < CALLS; ++i)
        renderer().draw(i % 2 ? &blue : &red, makeQuad(float(i % 64), float(i / 64), 1, 1));
    // Some 28 MB in one painting; a few MB in passes.
    EXPECT_LT(heap() - before, 8 << 20);
    // Shows that the draws were not gathered into a few large calls, which would keep the heap
    // small without testing anything.
    EXPECT_GE(renderer().stats().drawCalls, CALLS);
    const auto frame = renderer().readPixels();
    EXPECT_EQ(frame.at(0, 0), RED);
    EXPECT_EQ(frame.at(63, 8), BLUE);
#else
    GTEST_SKIP() << "reads the heap's figures";
#endif
}

TEST_F(GpuTest, ImagesOfOneAtlasAreOneDrawCallAndOneUpload) {
    Pixels sheet(8, 4, RED);
    sheet.paste(Pixels(4, 4, GREEN), 4, 0);
    TextureAtlas atlas(Texture::fromPixels(sheet));
    // The names are added out of order, and one differs only before the second underscore. The
    // search by prefix has to leave out "a_10_00000" and give the other two sorted by name, so the
    // red region comes first.
    atlas.addRegion("a_10_00000", {0, 0, 4, 4});
    atlas.addRegion("a_1_00001", {4, 0, 4, 4}, {-6, -2, 10, 6});
    atlas.addRegion("a_1_00000", {0, 0, 4, 4});
    const auto textures = atlas.getTextures("a_1_00");
    ASSERT_EQ(textures.size(), 2u);
    add(Scene::instance().stage(), textures[0]);
    EXPECT_EQ(add(Scene::instance().stage(), textures[1], {20, 30})->width(), 10);

    const auto frame = drawScene();
    EXPECT_EQ(frame.at(1, 1), RED);
    // The second texture's frame is 10 by 6 and begins 6 left of and 2 above its texels, so at
    // (20, 30) the green starts at (26, 32). Pixel (25, 33) is inside the frame but left of the
    // green.
    EXPECT_EQ(frame.at(25, 33), BLACK) << "the trimmed part of the frame";
    EXPECT_EQ(frame.at(27, 33), GREEN);
    EXPECT_EQ(renderer().stats().drawCalls, 1);
    EXPECT_EQ(renderer().stats().textureUploads, 1);

    // Resizing must neither move what is drawn nor lose the textures. The 30 by 48 pixels common
    // to both sizes are compared, and the next frame uploads nothing.
    window().resize(30, 90);
    EXPECT_EQ(drawScene().cropped({0, 0, 30, 48}).data, frame.cropped({0, 0, 30, 48}).data);
    EXPECT_EQ(renderer().stats().textureUploads, 0);
}

TEST_F(GpuOnTheCallingThreadTest, AlternatingSheetsShareADrawCallAndPicturesWithoutMipmapsDoNot) {
    // Sharing, pictures would make a software GPU compile its code for each set of their kinds.
    const std::uint32_t colors[] = {RED, GREEN, BLUE, 0xFFFFFF00, 0xFF00FFFF};
    // No sheet follows itself, so without sharing there are eight calls. With sharing a call takes
    // four different textures: 0, 1, 0, 2, 3, 1 fit in the first, and sheet 4, being the fifth,
    // begins the second.
    const int order[] = {0, 1, 0, 2, 3, 1, 4, 0};
    for (const auto& [mipmapped, calls] : {std::pair{true, 2}, std::pair{false, 8}}) {
        // The stage outlasts a turn of the loop, so the images of the turn before have to go, or
        // they would be drawn and counted as well.
        Scene::instance().stage().removeChildren();
        std::vector<TexturePtr> sheets;
        for (const auto color : colors)
            sheets.push_back(
                std::make_shared<Texture>(std::make_shared<BaseTexture>(Pixels(1, 1, color), mipmapped)));
        for (int x = 0; x < 8; ++x)
            add(Scene::instance().stage(), sheets[order[x]], Point(x, 0))->setSmoothing(Smoothing::TRILINEAR);

        const auto frame = drawScene();
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(frame.at(x, 0), colors[order[x]]) << x;
        EXPECT_EQ(renderer().stats().drawCalls, calls) << mipmapped;
    }
}

TEST_F(GpuTest, SheetsOfEveryKindShareADrawCallAndEachQuadKeepsItsOwn) {
    // Sides that are powers of two or not, met out of the order of their kinds, and then in other orders
    // through the same shaders.
    const std::uint32_t colors[] = {RED, GREEN, BLUE, 0xFFFFFF00, 0xFF00FFFF};
    // Neither side a power of two, both, only the height, only the width, and both again at
    // another size. Each texture is a single colour, so filtering cannot alter a pixel, and a
    // wrong colour means that a quad sampled another's texture.
    const std::pair<int, int> kinds[] = {{3, 3}, {1, 1}, {3, 2}, {2, 3}, {4, 4}};
    std::vector<std::unique_ptr<BaseTexture>> textures;
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        const auto [width, height] = kinds[i];
        textures.push_back(std::make_unique<BaseTexture>(Pixels(width, height, colors[i]), true));
    }
    const std::vector<int> orders[] = {{0, 1, 0, 2, 3, 1, 4, 0, 4, 3}, {3, 2, 1, 0, 2, 0, 4, 4, 0, 4}};
    // Two calls for either order: each names four different textures before the fifth turns up,
    // and the quads from there on use no more than four.
    for (const auto& order : orders)
        EXPECT_EQ(drawRow(textures, colors, order), 2);
}

TEST_F(GpuTest, ProgramsLinkedAheadDrawEachQuadFromItsOwnTexture) {
    const std::uint32_t colors[] = {RED, GREEN, BLUE, 0xFFFFFF00};
    std::vector<std::unique_ptr<BaseTexture>> textures;
    for (const auto color : colors)
        textures.push_back(std::make_unique<BaseTexture>(Pixels(1, 1, color), true));
    // The answer is true only when nothing is left to link. Before the first draw it has to be
    // false, as the renderer does not yet know what to link for.
    EXPECT_FALSE(renderer().linkAhead()) << "nothing has been drawn";
    EXPECT_EQ(drawRow(textures, colors, {2, 0, 1, 0}), 1);
    int links = 0;
    // The row above linked the program for three textures. Up to three further rounds are allowed,
    // as many as the other counts, 1, 2 and 4, that the rows below go on to use.
    while (!renderer().linkAhead())
        ASSERT_LT(++links, 4);
    // The counts of textures that no call had met, through their programs linked ahead.
    for (const std::vector<int>& order : {std::vector{0}, {1, 0, 0, 1}, {3, 1, 2, 0, 3}})
        EXPECT_EQ(drawRow(textures, colors, order), 1);
}

TEST_F(GpuTest, StatesCompiledAheadOnceShownChangeNoPixelOfAKeptPictureNorWhatItPaintsNext) {
    // A window over the village: a shade, and the window's panel over it.
    auto& stage = Scene::instance().stage();
    add(stage, Texture::fromColor(64, 48, 0x305020));
    const auto walker = add(stage, Texture::fromColor(4, 6, BLUE), {10, 20});
    const auto shade = add(stage, Texture::fromColor(64, 48, 0xFFFFFF));
    shade->setColor(0x2A1A0E);
    shade->setAlpha(0.55);
    add(stage, Texture::fromColor(40, 30, 0xE8D8B0), {12, 9});
    renderer().setRetained(true);
    const Pixels shown = drawKept();

    EXPECT_FALSE(renderer().compileAhead()) << "play does not show yet";
    // Without this the call above keeps answering false. From here each call of `compileAhead`
    // does one piece of the work, and it answers true once none is left.
    renderer().compileRestAhead();
    for (int state = 1; !renderer().compileAhead(); ++state) {
        ASSERT_LT(state, 32) << "a state a frame, a few dozen at most";
        EXPECT_TRUE(renderer().readPixels().data == shown.data) << state;
    }
    EXPECT_TRUE(renderer().readPixels().data == shown.data);
    EXPECT_TRUE(drawKept().data == shown.data);
    // Half under the panel.
    walker->setX(8);
    // The walker moves from columns 10 to 13 to columns 8 to 11, out from under the panel, whose
    // left edge is 12. So this frame repaints a small part through the shade, using states that
    // were compiled ahead.
    const Pixels stepped = drawKept();
    // Forces the next kept frame to be painted whole, which gives the picture that the partial
    // painting has to equal.
    renderer().forgetPicture();
    EXPECT_TRUE(stepped.data == drawKept().data);
    EXPECT_NE(stepped.at(8, 20), shown.at(8, 20)) << "the walker stepped under the shade";
}

TEST_F(GpuTest, TheSmallestStepOfDepthDecidesAndSoftPixelsStillBlend) {
    const auto layer = std::make_shared<Sprite>();
    layer->setDepthTested(true);
    Scene::instance().stage().addChild(layer);
    Pixels solidThenSoft(2, 1, RED);
    solidThenSoft.at(1, 0) = 0x80800000;
    const auto first = add(*layer, Texture::fromPixels(solidThenSoft));
    const auto second = add(*layer, Texture::fromColor(2, 1, BLUE));
    first->setAlphaTest(true);
    second->setAlphaTest(true);

    // Depths from near 0 to near 1, because a float holds numbers more coarsely as they grow: near
    // 1 its steps are about 6e-8, so the difference of 1e-7 is less than two of them.
    for (const double depth : {0.0080003, 0.2200110, 0.5100255, 0.9990001}) {
        second->setDepth(depth);
        first->setDepth(depth + 1e-7);
        const auto frame = drawScene();
        EXPECT_EQ(frame.at(0, 0), RED) << depth;
        // The greater depth is in front, so the soft red lies over the blue although it was added
        // first. Red is 0x80, and blue keeps 0xFF * (1 - 0x80 / 0xFF) = 0x7F. Had the soft pixel
        // hidden the blue behind it, black would show through instead.
        EXPECT_THAT(frame.at(1, 0), IsColor(0xFF80007Fu)) << depth;
        first->setDepth(depth);
        // With equal depths the later image wins, as it would without a depth test, so blue covers
        // the red.
        EXPECT_EQ(drawScene().at(0, 0), BLUE) << "equal depth passes";
    }
}

TEST_F(GpuTest, AQuadATexelToAPixelAtWholePixelsShowsItsTexelsAndAnyOtherIsFiltered) {
    // Every texel apart from its neighbours, so that any filtering shows.
    Pixels noise(20, 12);
    // The index is a std::size_t, so the product can be wider than 32 bits. The mask keeps the
    // shifted bits out of the alpha byte.
    for (std::size_t i = 0; i < noise.data.size(); ++i)
        noise.data[i] = 0xFF000000 | std::uint32_t(i * 2654435761u >> 8 & 0xFFFFFF);
    BaseTexture plain{Pixels(noise), false};
    BaseTexture mipmapped{Pixels(noise), true};
    const struct {
        const char* what;
        BaseTexture* texture;
        Smoothing smoothing;
        float x, y;
        bool mirrored;
        /// The texels drawn, as a part of an atlas would be, and how far down they are moved.
        PixelRect texels;
        float down;
        bool exact;
    } cases[] = {
        {"bilinear", &plain, Smoothing::BILINEAR, 3, 5, false, {0, 0, 20, 12}, 0, true},
        {"mipmapped", &mipmapped, Smoothing::TRILINEAR, 40, 30, false, {0, 0, 20, 12}, 0, true},
        {"mirrored", &plain, Smoothing::BILINEAR, 7, 2, true, {0, 0, 20, 12}, 0, true},
        {"a part", &mipmapped, Smoothing::TRILINEAR, 11, 9, false, {5, 3, 9, 6}, 0, true},
        {"half a pixel across", &plain, Smoothing::BILINEAR, 3.5f, 5, false, {0, 0, 20, 12}, 0, false},
        {"half a texel down", &plain, Smoothing::BILINEAR, 3, 5, false, {0, 0, 20, 11}, 0.5f, false},
    };
    for (const auto& each : cases) {
        window().beginFrame();
        renderer().clear(BLACK);
        const auto& [left, top, width, height] = each.texels;
        Quad quad = makeQuad(each.x, each.y, float(width), float(height));
        for (Vertex& vertex : quad) {
            // Read before u is overwritten on the next line: makeQuad gives the right corners u =
            // 1, and that is the only sign of which side a corner is on.
            const bool right = vertex.u == 1;
            // Turns texels into shares of the 20 texel width. For the part starting at texel 5 and
            // 9 wide, u runs from 5 / 20 to 14 / 20. Mirroring swaps the ends, so the left corner
            // gets the larger u.
            vertex.u = float(left + (right != each.mirrored ? width : 0)) / 20;
            // The case moved down by half a texel takes only 11 of the 12 rows, so v runs from 0.5
            // / 12 to 11.5 / 12 and stays within the texture.
            vertex.v = (float(top) + (vertex.v == 1 ? float(height) : 0) + each.down) / 12;
        }
        renderer().draw(each.texture, quad, {.smoothing = each.smoothing});
        const auto frame = renderer().readPixels();
        int texelsShown = 0;
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const int texel = each.mirrored ? left + width - 1 - column : left + column;
                // A quad that starts at 3.5 is compared from pixel 4, the first column that it
                // covers fully.
                const auto shown = frame.at(int(std::ceil(each.x)) + column, int(each.y) + row);
                texelsShown += shown == noise.at(texel, top + row);
            }
        }
        // A filtered quad may still match a texel by chance, so it only has to miss at least half
        // of them. An unfiltered one must match them all.
        if (each.exact)
            EXPECT_EQ(texelsShown, width * height) << each.what;
        else
            EXPECT_LT(texelsShown, width * height / 2) << each.what;
    }
}

TEST_F(GpuTest, ADrawChangesNoPixelBeyondItsInkedBoundsWhichLieCloseAroundItsTexels) {
    // Two pictures of an atlas: a blob with a wide transparent rim, and beside it one inked only in its
    // first column, which a filtered sample at the first picture's edge reaches.
    Pixels sheet(64, 32);
    // The blob is 12 by 12 texels, columns 10 to 21 and rows 8 to 19, in a picture of 32 by 32.
    for (int y = 8; y < 20; ++y)
        for (int x = 10; x < 22; ++x)
            sheet.at(x, y) = 0xC0806040;
    for (int y = 0; y < 32; ++y)
        sheet.at(32, y) = 0xFF2080C0;
    BaseTexture atlas(std::move(sheet));
    const struct {
        const char* what;
        float x, y, scaleX, scaleY;
        /// Of the first picture, the texels drawn across; its last column lies next to the neighbour's ink.
        int left, right;
        Smoothing smoothing;
    } cases[] = {
        {"shrunk", 5.3f, 7.6f, 0.75f, 0.75f, 0, 31, Smoothing::BILINEAR},
        {"mirrored", 40.7f, 3.2f, -0.75f, 0.9f, 0, 31, Smoothing::BILINEAR},
        {"enlarged", -3.4f, 1.1f, 1.4f, 1.3f, 0, 31, Smoothing::BILINEAR},
        {"unfiltered", 9.5f, 11.25f, 1.1f, 0.8f, 0, 31, Smoothing::NONE},
        {"beside the neighbour", 2.6f, 4.4f, 1.2f, 1.2f, 16, 32, Smoothing::BILINEAR},
    };
    for (const auto& each : cases) {
        // A negative scale gives a negative width, so the mirrored quad runs leftwards from its x:
        // from 40.7 by 31 * 0.75 = 23.25 pixels to 17.45.
        const float width = float(each.right - each.left) * each.scaleX;
        Quad quad = makeQuad(each.x, each.y, width, 32 * each.scaleY);
        for (Vertex& vertex : quad)
            vertex.u = float(vertex.u == 1 ? each.right : each.left) / 64;
        // Holds the same quad and state as the draw below, so the bounds worked out from it are
        // those of what the renderer paints.
        const DrawCommand command{.texture = &atlas, .quad = quad, .state = {.smoothing = each.smoothing}};
        window().beginFrame();
        renderer().clear(BLACK);
        renderer().draw(&atlas, quad, command.state);
        const auto frame = renderer().readPixels();
        const PixelRect box = Damage::boundsOf(command, std::nullopt, 64, 48);
        const PixelRect inked = Damage::inkedBoundsOf(command, box);
        int changed = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Counts the pixels that differ from the clear. Without it, a quad that drew
                // nothing would pass the check beneath.
                changed += frame.at(x, y) != BLACK;
                if (!Damage::intersects(inked, {x, y, 1, 1})) {
                    EXPECT_EQ(frame.at(x, y), BLACK) << each.what << " at " << x << ", " << y;
                }
            }
        }
        EXPECT_GT(changed, 0) << each.what;
        // The blob's rim is left out, but for a pixel or two of filtering and rounding.
        if (each.left == 0) {
            // Less than half of the box's area. The shrunk blob is 9 by 9 pixels in a quad of
            // about 23 by 24, which leaves ample room for the margin. The case that begins at
            // texel 16 is left out, as it has ink near both its ends.
            EXPECT_LT(std::int64_t(inked.width) * inked.height * 2, std::int64_t(box.width) * box.height)
                << each.what;
        }
    }
}

TEST_F(GpuTest, AGlowSurroundsItsImage) {
    add(Scene::instance().stage(), Texture::fromColor(16, 16, BLUE), {24, 16})
        ->setFilter(Filter::createGlow(GREEN, 1, 1, 1));
    const auto frame = drawScene();
    EXPECT_EQ(frame.at(32, 24), BLUE);
    // One pixel left of the image, whose first column is 24. The limits bound green to between
    // 0x40 and 0x90, and as they compare the whole number they also require that there be no red.
    EXPECT_THAT(frame.at(23, 24) & 0xFFFFFF, testing::AllOf(testing::Gt(0x4000u), testing::Lt(0x9000u)));
    EXPECT_EQ(frame.at(10, 24), BLACK);
}

/// A kept picture against a whole drawing of the same scene: the same pixels, with less painted.
TEST_F(GpuTest, AKeptPictureIsPaintedOnlyWhereTheSceneChangedAndAsAWholeDrawingWould) {
    auto& stage = Scene::instance().stage();
    const auto layer = std::make_shared<Sprite>();
    layer->setDepthTested(true);
    stage.addChild(layer);
    Pixels solidThenSoft(8, 8, RED);
    for (int y = 0; y < 8; ++y)
        solidThenSoft.at(7, y) = 0x80800000;
    // The house covers columns 10 to 17 and the tree 14 to 21, so they overlap, and their order by
    // depth or in the layer shows in the pixels. Together they take 12 by 10 pixels. The limit of
    // 16 * 14 adds two pixels on each side.
    const auto house = add(*layer, Texture::fromPixels(solidThenSoft), {10, 10});
    const auto tree = add(*layer, Texture::fromColor(8, 8, GREEN), {14, 12});
    house->setAlphaTest(true);
    tree->setAlphaTest(true);
    house->setDepth(0.5);
    tree->setDepth(0.4);
    const auto walker = add(stage, Texture::fromColor(4, 6, BLUE), {40, 30});
    const auto glowing = add(stage, Texture::fromColor(6, 6, 0xFFFFFF00), {50, 4});
    glowing->setFilter(Filter::createGlow(GREEN, 1, 1, 1));
    const auto paint = std::make_shared<BaseTexture>(Pixels(3, 3, RED));
    const auto sign = add(stage, std::make_shared<Texture>(paint), {2, 40});
    // A cloud: a soft patch in the middle of a wide transparent picture, shrunk to a quarter and mirrored.
    Pixels soft(256, 128, 0);
    // Sixteen texels square, which at a quarter of the size is 4 by 4 pixels. The whole picture,
    // mirrored from x = 64, spans the window's width, so a repaint of its full box would far
    // exceed the 40 * 40 allowed.
    for (int y = 56; y < 72; ++y)
        for (int x = 120; x < 136; ++x)
            soft.at(x, y) = 0x80808080;
    const auto cloud =
        add(stage, std::make_shared<Texture>(std::make_shared<BaseTexture>(soft, true)), {64, 8});
    cloud->setSmoothing(Smoothing::TRILINEAR);
    cloud->setScaleX(-0.25);
    cloud->setScaleY(0.25);

    renderer().setRetained(true);
    // Gives back whether anything was painted at the frame's end, together with the picture, which
    // can be read even when nothing was.
    const auto kept = [&] {
        window().beginFrame();
        Scene::instance().render(renderer());
        const bool painted = renderer().endFrame();
        return std::pair{painted, renderer().readPixels()};
    };
    // With the picture forgotten the same calls are painted over the whole window. This also
    // replaces the kept picture with a fresh one.
    const auto whole = [&] {
        renderer().forgetPicture();
        return kept().second;
    };
    ASSERT_TRUE(kept().first);
    EXPECT_EQ(renderer().stats().paintedPixels, 64 * 48);
    // The glow's blur is drawn in the first frame only, and shows from a texture after that.
    kept();

    const struct {
        const char* change;
        std::function<void()> make;
        /// Of the screen's 3,072 pixels, at most.
        std::int64_t painted;
        /// Whether the scene counts it among its objects' changes: else the scene's last calls are made
        /// again.
        bool counted = true;
    } cases[] = {
        {"nothing", [] {}, 0, false},
        {"a walker steps", [&] { walker->setX(42); }, 10 * 10},
        {"a house goes behind the tree", [&] { house->setDepth(0.3); }, 16 * 14},
        {"the tree is drawn first", [&] { layer->addChildAt(tree, 0); }, 16 * 14},
        {"a sign is painted anew", [&] { paint->replace(Pixels(3, 3, GREEN)); }, 7 * 7, false},
        {"a glow moves", [&] { glowing->setY(6); }, 30 * 30},
        {"the walker fades", [&] { walker->setAlpha(0.5); }, 10 * 10},
        {"the walker turns", [&] { walker->setRotation(0.5); }, 14 * 14},
        {"the walker is tinted", [&] { walker->setColor(0xFF8080); }, 14 * 14},
        {"the walker wears another picture", [&] { walker->setTexture(Texture::fromColor(4, 6, RED)); },
         14 * 14},
        // Only near its ink: its quad's box is 67 x 34 pixels.
        {"a cloud drifts", [&] { cloud->setX(63); }, 40 * 40},
        {"a cloud lightens what is under it", [&] { cloud->setBlendMode(BlendMode::ADD); }, 40 * 40},
        {"the tree goes", [&] { tree->removeFromParent(); }, 12 * 12},
        {"the house hides", [&] { house->setVisible(false); }, 12 * 12},
        {"a new background", [] { Scene::instance().setBackgroundColor(0x203040); }, 64 * 48},
        {"the same background again", [] { Scene::instance().setBackgroundColor(0x203040); }, 0, false},
    };
    for (const auto& [change, make, painted, counted] : cases) {
        // A counter shared by the display objects. New texels in the sign's texture and a
        // background set to the colour it has already leave it alone, yet the first of them still
        // has to reach the screen.
        const std::uint64_t changes = DisplayObject::changeCount();
        make();
        EXPECT_EQ(DisplayObject::changeCount() != changes, counted) << change;
        const auto [shown, picture] = kept();
        EXPECT_EQ(shown, painted > 0) << change;
        // Checked before `whole` is called, since that paints a frame of its own and so changes
        // the figure. The walker's step from 40 to 42 touches 6 by 6 pixels, and with two more on
        // each side that makes the limit of 10 * 10.
        EXPECT_LE(renderer().stats().paintedPixels, painted) << change;
        EXPECT_TRUE(picture.data == whole().data) << change;
        // And as the calls come out drawn one after another, none left out.
        renderer().setRetained(false);
        EXPECT_TRUE(picture.data == drawScene().data) << change;
        // Back to keeping, and one more frame is drawn, so that the next change is measured
        // against a kept picture of the scene as it now stands.
        renderer().setRetained(true);
        kept();
    }

    // A texture may go between being drawn and the frame being painted.
    window().beginFrame();
    Scene::instance().render(renderer());
    // Drawn straight through the renderer and destroyed before the frame is painted. Its quad must
    // still come out blue, so the painting at the end of the frame cannot depend on the object
    // being alive.
    auto passing = std::make_unique<BaseTexture>(Pixels(2, 2, BLUE));
    renderer().draw(passing.get(), makeQuad(30, 2, 2, 2));
    passing.reset();
    renderer().endFrame();
    EXPECT_EQ(renderer().readPixels().at(31, 3), BLUE);
}

TEST_F(GpuTest, AnImageThatChangesAloneIsDrawnAgainInItsPlaceAsAWholeDrawingWould) {
    auto& stage = Scene::instance().stage();
    // As a figure stands in the world: in a layer whose depth its soft picture is tested against.
    const auto layer = std::make_shared<Sprite>();
    layer->setDepthTested(true);
    layer->setPosition({1.5, 2.25});
    stage.addChild(layer);
    const auto house = add(*layer, Texture::fromColor(10, 8, RED), {10, 10});
    house->setAlphaTest(true);
    house->setDepth(0.5);
    Pixels soft(6, 10, 0x80008000);
    soft.at(2, 4) = GREEN;
    auto picture = Texture::fromPixels(soft);
    const auto figure = add(*layer, picture, {14, 12});
    figure->setScale(0.5);
    // In front of the house, whose depth is 0.5, so the soft picture blends over it. A later case
    // lowers this to 0.4 and puts the figure behind.
    figure->setDepth(0.6);
    figure->setSmoothing(Smoothing::TRILINEAR);
    // Marks the image as one that the renderer may draw again in its place while the scene's other
    // calls are repeated, without the scene walking its tree.
    figure->setChangesAlone(true);
    // Beside them, tested against their depth, what does not change alone: a hen pecking.
    const auto hen = add(*layer, Texture::fromColor(3, 3, GREEN), {30, 2});
    const auto walker = add(stage, Texture::fromColor(4, 6, BLUE), {40, 30});
    // Over the figure, the same in every frame.
    add(stage, Texture::fromPixels(Pixels(8, 8, 0x40404040)), {15, 14});

    renderer().setRetained(true);
    drawKept();
    drawKept();

    const struct {
        const char* change;
        std::function<void()> make;
        /// Whether the scene walks its tree for it, rather than making its last calls again.
        bool walked;
        /// Of the screen's 3,072 pixels, at most.
        std::int64_t painted = 12 * 14;
        int redrawn = 1;
    } cases[] = {
        {"the figure shows another picture, of another size, and the last goes",
         [&] {
             // `picture` is the test's own hold on the texture, so assigning it and then the
             // figure's lets the test's first texture go while the kept picture was still made
             // with it.
             picture = Texture::fromColor(5, 12, 0xFF808000);
             figure->setTexture(picture);
             figure->readjustSize();
         },
         false},
        {"it steps", [&] { figure->setPosition({44.5, 11}); }, false},
        {"it turns and fades", [&] {
             figure->setRotation(0.3);
             figure->setVertexAlphas(0.5);
         },
         false},
        {"it is tinted, blends otherwise, and is smoothed less", [&] {
             figure->setColor(0x8080FF);
             figure->setBlendMode(BlendMode::ADD);
             figure->setSmoothing(Smoothing::NONE);
         },
         false},
        {"and a walker steps too", [&] {
             figure->setX(15);
             walker->setX(42);
         },
         false, 64 * 48, 2},
        {"it steps off the screen", [&] { figure->setX(90); }, true},
        {"and comes back", [&] { figure->setX(14); }, true},
        {"it stands behind the house", [&] { figure->setDepth(0.4); }, false},
        {"the hen steps into the house, behind it", [&] {
             hen->setPosition({12.5, 10.5});
             hen->setDepth(0.3);
         },
         false},
        {"it glows", [&] { figure->setFilter(Filter::createGlow(GREEN, 1, 1, 1)); }, true, 64 * 48},
        {"it changes with its glow", [&] { figure->setX(13); }, true, 64 * 48},
    };
    for (const auto& [change, make, walked, painted, redrawn] : cases) {
        // Counts how often the scene went through its tree. Comparing it before and after a frame
        // tells whether that frame was made from the last calls or from a walk.
        const std::uint64_t walks = Scene::instance().walks();
        make();
        const Pixels shown = drawKept();
        EXPECT_EQ(Scene::instance().walks() != walks, walked) << change;
        // After a walk no call counts as redrawn. Otherwise it is one for each image that changed,
        // so two when the figure and the walker both step.
        EXPECT_EQ(renderer().stats().redrawnCalls, walked ? 0 : redrawn) << change;
        // The step from 14 to 44.5 falls under the same limit of 12 * 14 = 168 pixels. The strip
        // between the two places would be more than that, so the old place and the new one are
        // painted separately.
        EXPECT_LE(renderer().stats().paintedPixels, painted) << change;
        renderer().forgetPicture();
        EXPECT_TRUE(shown.data == drawKept().data) << change;
        renderer().setRetained(false);
        EXPECT_TRUE(shown.data == drawScene().data) << change;
        renderer().setRetained(true);
        // Walked into the kept picture again, the figure's call is known there.
        DisplayObject::countChange();
        drawKept();
    }
}

TEST_F(GpuTest, AContainerThatOnlyMovesHasItsImagesDrawnAgainInTheirPlacesAsAWholeDrawingWould) {
    auto& stage = Scene::instance().stage();
    // As the world holds a walker: a figure and its soft shadow in a container that walks, among others.
    const auto layer = std::make_shared<Sprite>();
    layer->setPosition({0.5, 1.25});
    stage.addChild(layer);
    add(*layer, Texture::fromColor(12, 10, RED), {6, 8});
    // Holds images and no container of its own, which is what lets its calls be made again in
    // their places when it moves. The layer above it holds a container, and moving that makes the
    // scene walk.
    const auto walker = std::make_shared<Sprite>();
    walker->setPosition({20.25, 14.5});
    layer->addChild(walker);
    const auto shadow = add(*walker, Texture::fromPixels(Pixels(8, 4, 0x60000000)), {-1, 9});
    const auto figure = add(*walker, Texture::fromColor(6, 10, BLUE), {0, 0});
    const auto hidden = add(*walker, Texture::fromColor(3, 3, GREEN), {2, 2});
    // A hidden child has no call in the kept picture. Once it is shown there is no place for it
    // among the last calls, so that case walks, and the next step does not.
    hidden->setVisible(false);
    add(*layer, Texture::fromPixels(Pixels(10, 10, 0x80408040)), {24, 18});
    // A container within a container: moving the outer one needs a walk, while the inner one,
    // holding a single image, can be moved in place.
    const auto holder = std::make_shared<Sprite>();
    stage.addChild(holder);
    const auto inner = std::make_shared<Sprite>();
    holder->addChild(inner);
    add(*inner, Texture::fromColor(4, 4, GREEN), {50, 30});

    renderer().setRetained(true);
    drawKept();
    drawKept();

    const struct {
        const char* change;
        std::function<void()> make;
        /// Whether the scene walks its tree for it, rather than making its last calls again.
        bool walked;
    } cases[] = {
        {"it steps by part of a pixel", [&] { walker->setPosition({21.6, 14.9}); }, false},
        {"it turns, and is scaled", [&] {
             walker->setRotation(0.2);
             walker->setScale(1.3);
         },
         false},
        {"it steps behind the soft picture", [&] { walker->setPosition({26, 16}); }, false},
        {"it steps while its figure shows another picture", [&] {
             walker->setX(27);
             figure->setTexture(Texture::fromColor(6, 10, GREEN));
         },
         false},
        {"only its shadow changes", [&] { shadow->setColor(0x8080FF); }, false},
        {"its figure glows", [&] { figure->setFilter(Filter::createGlow(GREEN, 1, 1, 1)); }, true},
        {"it steps, glowing", [&] { walker->setX(26); }, true},
        {"its figure stops glowing", [&] { figure->setFilter(nullptr); }, true},
        {"it steps off the screen", [&] { walker->setX(-30); }, true},
        {"and back", [&] { walker->setX(20); }, true},
        {"its layer moves", [&] { layer->setX(1.5); }, true},
        {"a container holding a container moves", [&] { holder->setX(-3.5); }, true},
        {"the container inside moves", [&] { inner->setY(-2.25); }, false},
        {"it steps and shows a child that was hidden", [&] {
             walker->setX(22);
             hidden->setVisible(true);
         },
         true},
        {"it steps with the child shown", [&] { walker->setX(23.5); }, false},
    };
    for (const auto& [change, make, walked] : cases) {
        const std::uint64_t walks = Scene::instance().walks();
        make();
        const Pixels shown = drawKept();
        EXPECT_EQ(Scene::instance().walks() != walks, walked) << change;
        // The two go together: a frame either walked the tree or drew some calls again in their
        // places.
        EXPECT_EQ(renderer().stats().redrawnCalls > 0, !walked) << change;
        renderer().forgetPicture();
        EXPECT_TRUE(shown.data == drawKept().data) << change;
        renderer().setRetained(false);
        EXPECT_TRUE(shown.data == drawScene().data) << change;
        renderer().setRetained(true);
        // Walked into the kept picture again, where each container's calls lie is known there.
        DisplayObject::countChange();
        drawKept();
    }
}

TEST_F(GpuTest, WhatAnOpaquePictureHidesIsLeftOutOfAKeptPictureThatStaysTheWholeDrawing) {
    auto& stage = Scene::instance().stage();
    // Soft all over, as a wisp of mist; and a cloud, solid in its middle and soft at its rim.
    Pixels wisp(24, 24, 0x80406080);
    // Half of the picture is drawn to the left of its x. At x = 50.3 and mirrored, the solid
    // columns 8 to 71 fall between about -22 and 42, and the solid rows, at 0.9 of their height,
    // begin near 14. There the cloud hides the ground and the drifting wisp.
    Pixels cloud(80, 64, 0x60606060);
    for (int y = 8; y < 56; ++y)
        for (int x = 8; x < 72; ++x)
            cloud.at(x, y) = 0xFFE0E8F0;
    add(stage, Texture::fromColor(64, 48, 0x305020));
    const auto drifting = add(stage, Texture::fromPixels(wisp), {4, 10});
    const auto covering = add(stage, Texture::fromPixels(cloud), {50.3, 6.6});
    // Mirrored, as half of the mist's clouds are drawn; its solid middle large enough to be worth marking.
    covering->setScaleX(-1);
    covering->setScaleY(0.9);
    const auto above = add(stage, Texture::fromPixels(wisp), {30, 20});

    renderer().setRetained(true);
    drawKept();
    int covered = 0;
    // Step 0 sets the positions that the wisps already have. After that one wisp slides to the
    // right beneath the cloud and the other rises above it.
    for (int step = 0; step < 12; ++step) {
        drifting->setX(4 + 3 * step);
        above->setY(20 - step);
        const Pixels picture = drawKept();
        // Added up before the picture is forgotten, since the frames drawn for comparison have
        // figures of their own. The sum has to pass 12, so more than one call a step is left out
        // on average.
        covered += renderer().stats().coveredCalls;
        renderer().forgetPicture();
        EXPECT_TRUE(picture.data == drawKept().data) << "step " << step;
        renderer().setRetained(false);
        EXPECT_TRUE(picture.data == drawScene().data) << "step " << step;
        renderer().setRetained(true);
        // Paints the present scene into the kept picture again, so that the next step starts from
        // it rather than from a frame drawn without keeping.
        drawKept();
    }
    // The ground and the wisp beneath the cloud were left out where it hides them.
    EXPECT_GT(covered, 12);
}

TEST_F(GpuTest, ABatchDrawnAgainMakesTheCallsOfOnePlacedAnew) {
    auto& stage = Scene::instance().stage();
    const auto holder = std::make_shared<Sprite>();
    stage.addChild(holder);
    std::vector<std::shared_ptr<Image>> images;
    // The third image stands at x = 70, outside the window's 64 columns, until the batch moves
    // 12.5 to the left and brings it in at 57.5. `add` needs a parent, so the images pass through
    // the stage and are taken off at once.
    for (const auto& [x, y, rgb] : {std::tuple{2, 3, RED}, {30, 20, GREEN}, {70, 10, BLUE}}) {
        images.push_back(add(stage, Texture::fromColor(8, 6, rgb), {double(x), double(y)}));
        images.back()->removeFromParent();
    }
    std::vector<std::size_t> held{0, 1, 2};
    // Builds a fresh batch from `held`, the list of what the tested batch contains. A case that
    // changes the batch has to change `held` in the same way, or the two would differ for that
    // reason alone.
    const auto batchOf = [&] {
        auto batch = std::make_shared<QuadBatch>();
        for (const std::size_t image : held)
            batch->addImage(*images[image]);
        return batch;
    };
    auto batch = batchOf();
    holder->addChild(batch);
    const auto calls = [&] {
        std::vector<DrawCommand> commands;
        renderer().record(&commands);
        drawScene();
        // Stops the recording before `commands` goes out of scope, as the renderer was given its
        // address.
        renderer().record(nullptr);
        std::vector<std::tuple<const BaseTexture*, std::vector<float>, std::uint8_t>> drawn;
        for (const DrawCommand& command : commands) {
            // Only draws are compared: for each its texture, the place and texture coordinates of
            // its corners, and the alpha of its first corner.
            if (command.kind != DrawCommand::Kind::DRAW)
                continue;
            std::vector<float> corners;
            for (const Vertex& vertex : command.quad)
                corners.insert(corners.end(), {vertex.x, vertex.y, vertex.u, vertex.v});
            drawn.emplace_back(command.texture, corners, command.quad[0].color.a);
        }
        return drawn;
    };
    // Draws the batch once before any case, so that from the first case on it is a batch being
    // drawn again.
    calls();

    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"nothing", [] {}},
        {"the batch moves", [&] { holder->setPosition({-12.5, 4.25}); }},
        {"the batch fades", [&] { holder->setAlpha(0.5); }},
        {"it grows, and a quad leaves the screen", [&] { holder->setScaleX(3); }},
        {"an image is added", [&] {
             held.push_back(0);
             batch->addImage(*images[0]);
         }},
        {"it is emptied and filled again", [&] {
             held = {0};
             batch->reset();
             batch->addImage(*images[0]);
         }},
    };
    for (const auto& [change, make] : cases) {
        make();
        const auto again = calls();
        EXPECT_FALSE(again.empty()) << change;
        // Puts a newly built batch in the holder in place of the tested one, compares the calls of
        // both, and then puts the tested one back. It therefore goes through all the changes,
        // while each fresh batch sees only the result.
        const auto kept = std::exchange(batch, batchOf());
        holder->removeChild(*kept);
        holder->addChild(batch);
        EXPECT_EQ(again, calls()) << change;
        holder->removeChild(*batch);
        batch = kept;
        holder->addChild(batch);
    }
}

TEST(Damage, GoesOnFromARepeatedBeginningAsALookAtTheWholeFrameWould) {
    const auto draw = [](float x, float y, DepthMode depth = DepthMode::OFF) {
        return DrawCommand{
            .kind = DrawCommand::Kind::DRAW, .quad = makeQuad(x, y, 8, 8), .state = {.depth = depth}};
    };
    // The scene: its background, its depth and two buildings. It is what a frame may repeat.
    const std::vector<DrawCommand> scene = {
        {.kind = DrawCommand::Kind::CLEAR, .argb = BLACK},
        {.kind = DrawCommand::Kind::CLEAR_DEPTH},
        draw(4, 4, DepthMode::SOLID),
        draw(20, 6, DepthMode::SOLID),
    };
    const auto frame = [&](std::vector<DrawCommand> after) {
        std::vector<DrawCommand> calls = scene;
        calls.insert(calls.end(), after.begin(), after.end());
        return calls;
    };
    // The clip belongs to the calls after the scene. Its right edge at 40 cuts the quad that spans
    // 30 to 38 and then 33 to 41, and the fourth frame draws the same quad with no clip.
    const std::vector<DrawCommand> clipped = {
        {.kind = DrawCommand::Kind::SCISSOR, .scissor = PixelRect{0, 0, 40, 30}}, draw(30, 20)};
    const std::vector<std::vector<DrawCommand>> frames = {
        frame(clipped),
        frame({clipped[0], draw(33, 20)}),
        // Tested against the scene's depth, so its clear matters there too.
        frame({clipped[0], draw(33, 20), draw(50, 30, DepthMode::TEST)}),
        frame({draw(33, 20)}),
        frame({}),
        frame({draw(2, 36)}),
    };
    Damage whole;
    Damage resumed;
    whole.next(frames[0], 64, 48);
    // The first frame repeats nothing, hence the 0. The last number tells how long the beginning
    // is that later frames will repeat, here the scene's four calls.
    resumed.next(frames[0], 64, 48, 0, scene.size());
    // Both objects compare a frame with the one before, so each is given every frame in the same
    // order. Leaving one out of either would make their later answers differ.
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_EQ(resumed.next(frames[i], 64, 48, scene.size(), scene.size()), whole.next(frames[i], 64, 48))
            << "frame " << i;
}

TEST(Damage, TakesInTheDrawsMadeAnewInARepeatedBeginningAsALookAtTheWholeFrameWould) {
    const auto draw = [](float x, float y, DepthMode depth = DepthMode::OFF, std::uint8_t alpha = 255) {
        DrawCommand command{
            .kind = DrawCommand::Kind::DRAW, .quad = makeQuad(x, y, 6, 9), .state = {.depth = depth}};
        for (Vertex& vertex : command.quad)
            vertex.color = {alpha, alpha, alpha, alpha};
        return command;
    };
    ColorMatrix sepia{};
    // The entries on the diagonal in rows of five, which halve red, green, blue and alpha.
    sepia[0] = sepia[6] = sepia[12] = sepia[18] = 0.5f;
    // The world that a frame repeats: its figures drawn after a clip and a colour matrix, tested against the
    // depth that the buildings wrote; where the second figure is, its call is made anew.
    const auto scene = [&](float first, float second, std::uint8_t alpha = 255) {
        return std::vector<DrawCommand>{
            {.kind = DrawCommand::Kind::CLEAR, .argb = BLACK},
            {.kind = DrawCommand::Kind::CLEAR_DEPTH},
            draw(4, 4, DepthMode::SOLID),
            {.kind = DrawCommand::Kind::SCISSOR, .scissor = PixelRect{0, 0, 60, 44}},
            draw(first, 20, DepthMode::TEST),
            {.kind = DrawCommand::Kind::COLOR_MATRIX, .colorMatrix = sepia},
            draw(second, 30, DepthMode::TEST, alpha),
            {.kind = DrawCommand::Kind::COLOR_MATRIX},
        };
    };
    // Indices of the figures' calls within the eight that `scene` returns, counting the clears,
    // the clip and the matrix. Another call put in before them would shift both.
    constexpr std::size_t FIRST = 4;
    constexpr std::size_t SECOND = 6;
    const auto frame = [&](std::vector<DrawCommand> world, std::vector<DrawCommand> after) {
        world.insert(world.end(), after.begin(), after.end());
        return world;
    };
    // `redrawn` names the calls of the repeated beginning that may differ from the last frame. It
    // has to cover every one that does: the third frame changes the second figure's alpha alone,
    // the fourth moves both. Naming a call that came out the same must do no harm.
    const struct {
        std::vector<DrawCommand> calls;
        std::vector<std::size_t> redrawn;
    } frames[] = {
        {frame(scene(20, 40), {draw(50, 2)}), {}},
        {frame(scene(22, 40), {draw(50, 2)}), {FIRST}},
        {frame(scene(22, 40, 128), {draw(50, 3)}), {SECOND}},
        {frame(scene(24, 36), {draw(50, 3)}), {FIRST, SECOND}},
        // Made anew as it was.
        {frame(scene(24, 36), {}), {FIRST}},
        {frame(scene(24, 36), {draw(30, 40)}), {}},
    };
    // The number of calls does not depend on the figures' places, so any will do here.
    const std::size_t world = scene(0, 0).size();
    Damage whole;
    Damage resumed;
    whole.next(frames[0].calls, 64, 48);
    resumed.next(frames[0].calls, 64, 48, 0, world);
    // `whole` is told nothing of the repetition and looks at all the calls, so its answer is the
    // one that the shortcut has to reach.
    for (std::size_t i = 1; i < std::size(frames); ++i)
        EXPECT_EQ(resumed.next(frames[i].calls, 64, 48, world, world, {}, frames[i].redrawn),
                  whole.next(frames[i].calls, 64, 48))
            << "frame " << i;
}

using GpuSceneTest = GameTest;

TEST_F(GpuSceneTest, CtrlWithADragIsTwoFingers) {
    auto& scene = Scene::instance();
    scene.setSimulateMultitouch(true);
    // Lies under every point that the mouse visits below, so that the touches have something to
    // land on.
    scene.stage().addChild(std::make_shared<Image>(1024, 768, 0));
    Strings seen;
    scene.stage().addEventListener(TouchEvent::TOUCH, this, [&](TouchEvent& event) {
        // One line for each event, with its touches side by side. A phase is printed as the letter
        // at its place in the enumeration, so the letters have to follow that order.
        auto& line = seen.emplace_back();
        for (const auto& touch : event.getTouches(scene.stage()))
            line +=
                fmt::format("{}{}<{} ", "HBMSE"[int(touch.phase)], touch.global.x, touch.previousGlobal.x);
    });

    scene.mouse(TouchPhase::MOVED, {1, 1});
    scene.mouse(TouchPhase::HOVER, {5, 5});
    scene.mouse(TouchPhase::BEGAN, {500, 300}, true);
    scene.mouse(TouchPhase::MOVED, {500, 300}, true);
    scene.mouse(TouchPhase::MOVED, {400, 300});
    scene.mouse(TouchPhase::ENDED, {400, 300});
    // The second finger mirrors the first about the middle of a stage 1,024 wide: 1024 - 500 =
    // 524, and after the drag 1024 - 400 = 624. The first move, made with no button down, gives no
    // event. At the end the second finger lifts in an event of its own, while the first is still
    // stationary.
    EXPECT_THAT(seen, ElementsAre("H5<5 ", "B500<500 ", "S500<500 B524<524 ", "M400<500 M624<524 ",
                                  "S400<400 E624<624 ", "E400<400 "));
}

TEST_F(GpuSceneTest, ParticlesCompleteWhenTheLastHasDied) {
    ParticleSystem system(
        *platform::parseXml(R"(<c><maxParticles value="20"/><particleLifeSpan value="1"/></c>)"), nullptr);
    int completions = 0;
    system.addEventListener(Event::COMPLETE, this, [&] { ++completions; });
    Scene::instance().juggler().add(system);
    system.start(0.5);

    runFor(900ms);
    // Up to 20 particles that live one second make 20 a second, so half a second of emitting gives
    // 10. At 0.9 seconds the emitting is over but the oldest particle is not yet one second old,
    // so none has died and the system is not complete.
    EXPECT_NEAR(system.numParticles(), 10, 1);
    EXPECT_EQ(completions, 0);
    runFor(2s);
    EXPECT_EQ(system.numParticles(), 0u);
    EXPECT_EQ(completions, 1);
}

TEST_F(GpuSceneTest, ADamagedTextureFileIsAFailure) {
    // The patch begins at (2, 1) and is 2 by 2, so it covers columns 2 and 3 of rows 1 and 2.
    // Texel (3, 2) is its last, and (1, 2) lies just left of it and stays transparent.
    CompressedTexture texture{4, 4, 2, {{{2, 1, 2, 2}, CompressedTexture::compress(Pixels(2, 2, GREEN))}}};
    const auto file = texture.encode();
    const auto pixels = CompressedTexture::decode(file)->inflate();
    EXPECT_EQ(pixels.at(3, 2), GREEN);
    EXPECT_EQ(pixels.at(1, 2), 0u);

    // A patch whose pixels fall short of its area, or pass it, shows red.
    for (const int rows : {1, 3}) {
        // The area says two rows, but one or three were compressed. The file still decodes, and
        // the fault appears only on inflating: that patch turns red, while the texels around it
        // stay as they were.
        const CompressedTexture wrong{
            4, 4, 2, {{{2, 1, 2, 2}, CompressedTexture::compress(Pixels(2, rows, GREEN))}}};
        const auto inflated = CompressedTexture::decode(wrong.encode())->inflate();
        EXPECT_EQ(inflated.at(2, 1), RED) << rows;
        EXPECT_EQ(inflated.at(3, 2), RED) << rows;
        EXPECT_EQ(inflated.at(1, 1), 0u) << rows;
    }

    // Flips one bit in each byte in turn, and also cuts the file short at each length from nothing
    // to one byte less than whole. Decoding has to refuse them all.
    for (std::size_t i = 0; i < file.size(); ++i) {
        auto changed = file;
        changed[i] ^= 0x10;
        EXPECT_FALSE(CompressedTexture::decode(changed)) << i;
        EXPECT_FALSE(CompressedTexture::decode(file.substr(0, i))) << i;
    }
    // Columns 3 and 4 of a texture whose last column is 3. The file is encoded anew, so what is
    // refused is the patch's place and not a damaged byte.
    texture.patches[0].area.x = 3;
    EXPECT_FALSE(CompressedTexture::decode(texture.encode()));
    // A million texels to a side, with no patches: the size alone has to be enough to refuse it.
    EXPECT_FALSE(CompressedTexture::decode(CompressedTexture{1 << 20, 1 << 20, 1, {}}.encode()));
}

TEST(CompressedTexture, PatchesDecodedFromAFileLieWithinItAndKeepIt) {
    const CompressedTexture texture{
        4, 4, 2, {{{2, 1, 2, 2}, CompressedTexture::compress(Pixels(2, 2, GREEN))}}};
    auto file = std::make_shared<const std::string>(texture.encode());
    const std::weak_ptr<const std::string> read = file;
    // Gives up the test's own hold on the file, so if it is still there afterwards, the decoded
    // texture is what keeps it.
    const auto decoded = CompressedTexture::decode(std::exchange(file, nullptr));
    ASSERT_TRUE(decoded);
    ASSERT_FALSE(read.expired()) << "the patches keep the file";
    // The pointer from lock() is gone at the end of this line. The view stays valid because
    // `decoded` holds the file.
    const std::string_view bytes = *read.lock();
    const std::string_view data = decoded->patches.at(0).data;
    EXPECT_TRUE(data.data() >= bytes.data() && data.data() + data.size() <= bytes.data() + bytes.size())
        << "no copy of the patches beside the file";
    EXPECT_EQ(decoded->inflate().at(3, 2), GREEN);
}

TEST_F(GpuTest, ASheetDrawnOnlySmallHoldsNoFirstLevelAndDrawsAsOneHeldWhole) {
    constexpr int SIDE = 128;
    const Pixels content = unlikeNeighbours(SIDE, SIDE);
    const auto small = sheetOf(content);
    const auto whole = pictureOf(content);
    // Taken before either texture is drawn. They go up when first drawn, so the difference after a
    // draw is what that texture holds.
    const std::size_t before = renderer().textureBytes();
    const auto smallFirst = drawShrunk(*small, 3);
    const std::size_t smallBytes = renderer().textureBytes() - before;
    const auto wholeClose = drawShrunk(*whole, 1.5);
    // The picture goes up with all its levels, so it needs what the small sheet needed and the
    // first level besides: 128 * 128 * 4 = 65,536 bytes.
    EXPECT_EQ(renderer().textureBytes() - before - smallBytes, smallBytes + SIDE * SIDE * 4);

    for (const float shrunk : {3.0f, 2.5f, 7.0f})
        EXPECT_TRUE(drawShrunk(*small, shrunk).data == drawShrunk(*whole, shrunk).data) << shrunk;
    EXPECT_TRUE(drawShrunk(*whole, 3).data == smallFirst.data);
    // Close up it takes its first level.
    for (const float close : {1.5f, 1.0f, 2.0f})
        EXPECT_TRUE(drawShrunk(*small, close).data == drawShrunk(*whole, close).data) << close;
    EXPECT_TRUE(drawShrunk(*small, 1.5).data == wholeClose.data);
    // Once it has been drawn close, the sheet holds as much as the picture, and the many draws
    // since have not made either hold anything twice.
    EXPECT_EQ(renderer().textureBytes() - before, 2 * (smallBytes + SIDE * SIDE * 4));
}

TEST_F(GpuTest, ASheetDrawnOnlyCloseHoldsItsFirstLevelAloneAndDrawsAsOneWithAllItsLevels) {
    constexpr int SIDE = 128;
    const Pixels content = unlikeNeighbours(SIDE, SIDE);
    const auto sheet = sheetOf(content);
    const auto whole = pictureOf(content);
    const std::size_t before = renderer().textureBytes();
    // The picture is drawn first to measure what a texture with all its levels takes.
    drawShrunk(*whole, 1);
    const std::size_t wholeBytes = renderer().textureBytes() - before;

    // Up to nearly two texels a pixel, upright or turned, only the first level is sampled.
    for (const auto& [texels, turn] : {std::pair{1.5f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {1.85f, 0.0f},
                                      {1.85f, 0.5f}, {1.3f, 0.79f}})
        EXPECT_TRUE(drawShrunk(*sheet, texels, turn).data == drawShrunk(*whole, texels, turn).data)
            << texels << turn;
    // After six draws from 0.5 to 1.85 texels a pixel, two of them turned, the sheet still holds
    // its first level alone, 65,536 bytes.
    EXPECT_EQ(renderer().textureBytes() - before - wholeBytes, std::size_t(SIDE * SIDE * 4));
    // Drawn smaller it takes the levels after it.
    for (const float shrunk : {2.0f, 3.0f, 7.0f, 1.5f})
        EXPECT_TRUE(drawShrunk(*sheet, shrunk).data == drawShrunk(*whole, shrunk).data) << shrunk;
    // The draws at 2 texels a pixel and beyond brought in the remaining levels, and the sheet now
    // holds as much as the picture.
    EXPECT_EQ(renderer().textureBytes() - before, 2 * wholeBytes);
}

/// Wide enough for a large sheet shrunk three times.
class GpuWideTest : public GpuTest {
protected:
    // A sheet of 2,048 by 520 shrunk three times is about 683 by 174 pixels, which fits with the
    // offset at which `drawShrunk` places it.
    GpuWideTest() : GpuTest(704, 176) {}
};

TEST_F(GpuWideTest, ASheetFirstDrawnShrunkNeverHoldsItsFirstLevelWholeAndDrawsAsOneHeldWhole) {
#ifdef __GLIBC__
    if (!Renderer::paintsInSoftware())
        GTEST_SKIP() << "what a GPU of its own holds is not on the heap";
    const auto heap = [] {
#ifdef __SANITIZE_ADDRESS__
        // The sanitizer's allocator keeps books of its own, which the C library's know nothing of.
        return std::int64_t(__sanitizer_get_current_allocated_bytes());
#else
        const struct mallinfo2 info = mallinfo2();
        return std::int64_t(info.uordblks + info.hblkhd);
#endif
    };
    // Many bands of its first level, with patches across them at odd rows and columns, a gap, and one
    // patch over others.
    static constexpr int WIDTH = 2048;
    static constexpr int HEIGHT = 520;
    const Pixels content = unlikeNeighbours(WIDTH, HEIGHT);
    const Pixels other = unlikeNeighbours(HEIGHT, WIDTH);
    // Row 300 belongs to none of the first three areas, and the fourth, which lies across them,
    // covers it only from column 700 to 1000. The rest of the row stays transparent.
    const std::vector<std::pair<PixelRect, const Pixels*>> areas = {{{0, 0, 1001, 300}, &content},
                                                                    {{1001, 0, 1047, 300}, &content},
                                                                    {{0, 301, 1500, 219}, &content},
                                                                    {{700, 99, 301, 333}, &other}};
    Pixels whole(WIDTH, HEIGHT, 0);
    std::vector<Pixels> patches;
    // `whole` is filled in the order in which the patches are handed over, so where they overlap
    // it ends up with the later one's texels, as the sheet has to.
    for (const auto& [area, from] : areas) {
        Pixels& patch = patches.emplace_back(area.width, area.height);
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x)
                patch.at(x, y) = whole.at(area.x + x, area.y + y) = from->at(area.x + x, area.y + y);
    }
    std::int64_t before = 0;
    std::int64_t most = 0;
    const auto sheet = [&] {
        return std::make_shared<BaseTexture>(
            WIDTH, HEIGHT, BaseTexture::patchesInTurn(HEIGHT, [&](const BaseTexture::PatchSink& sink) {
                for (std::size_t i = 0; i < areas.size(); ++i) {
                    // Measured just before each patch is handed on, when the renderer still holds
                    // whatever it made for the patches before. `most` keeps the highest of these.
                    most = std::max(most, heap() - before);
                    sink(areas[i].first, patches[i].data.data());
                }
            }),
            true);
    };
    const auto picture = pictureOf(whole);
    const std::vector<float> sizes = {3.0f, 2.5f, 7.0f, 1.5f};
    std::vector<std::vector<std::uint32_t>> expected;
    for (const float shrunk : sizes)
        expected.push_back(drawShrunk(*picture, shrunk).data);
    const std::int64_t firstLevel = std::int64_t(WIDTH) * HEIGHT * 4;

    // The sheet goes up at its first draw in one turn, and ahead of it through the context aside
    // in the other. Both have to stay under the same limit and give the same pixels.
    for (const bool ahead : {false, true}) {
        if (ahead) {
            ASSERT_TRUE(window().useContextAside());
            // Once its context has compiled what it needs, on the heap as well.
            const Pixels small = unlikeNeighbours(16, 16);
            const std::shared_ptr<BaseTexture> warm = sheetOf(small);
            renderer().uploadAhead(std::make_shared<const Texture>(warm));
            drawShrunk(*warm, 1);
        }
        const auto drawn = sheet();
        // Set back only after the sheet is made and the warming is done, so that neither counts.
        // `before` must be read ahead of the upload, as patches may be asked for from then on.
        most = 0;
        before = heap();
        if (ahead)
            renderer().uploadAhead(std::make_shared<const Texture>(drawn), 3);
        // The order of the sizes matters: the three that can do without the first level come
        // first, and the limit is checked just before the last, 1.5, calls for it. The first level
        // is 2048 * 520 * 4 = 4,259,840 bytes.
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            // Drawn close at last, it takes its first level.
            if (sizes[i] < 2) {
                // All its levels at once would take a third more than the first.
                EXPECT_LT(most, firstLevel) << ahead;
                EXPECT_GT(most, 0) << ahead;
            }
            EXPECT_TRUE(drawShrunk(*drawn, sizes[i]).data == expected[i]) << ahead << " " << sizes[i];
        }
    }
#else
    GTEST_SKIP() << "reads the heap's figures";
#endif
}

TEST_F(GpuTest, MipmapsAndSheetsMadeInAContextAsideDrawAsThoseOfTheWindowsContext) {
    // Sides that are not powers of two.
    static constexpr int WIDTH = 150;
    static constexpr int HEIGHT = 106;
    const Pixels content = unlikeNeighbours(WIDTH, HEIGHT);
    const auto sheet = [&] {
        return std::make_shared<BaseTexture>(
            WIDTH, HEIGHT, BaseTexture::patchesInTurn(HEIGHT, [content](const BaseTexture::PatchSink& sink) {
                sink({0, 0, WIDTH / 2, HEIGHT}, content.data.data());
                Pixels right(WIDTH - WIDTH / 2, HEIGHT);
                for (int y = 0; y < HEIGHT; ++y)
                    for (int x = WIDTH / 2; x < WIDTH; ++x)
                        right.at(x - WIDTH / 2, y) = content.at(x, y);
                sink({WIDTH / 2, 0, WIDTH - WIDTH / 2, HEIGHT}, right.data.data());
            }),
            true);
    };
    const auto picture = [&] {
        return std::make_shared<BaseTexture>(WIDTH, HEIGHT, BaseTexture::PixelSource([&] { return content; }),
                                             true);
    };
    const auto draw = [&](BaseTexture& texture, float texelsAPixel) {
        return drawShrunk(texture, texelsAPixel).data;
    };
    // A sheet first drawn small, then close, takes its first level and makes its mipmaps again; the next
    // sheet drawn small takes its levels while they may still be being made. Ahead, each may be expected
    // drawn small, and so go up without its first level.
    const auto drawAll = [&](bool ahead, double texelsAPixel = 1) {
        // Holds twelve pictures: 0 to 3 of the first sheet, 4 to 7 of the picture and 8 to 11 of
        // the second sheet, each at 3, 2.5, 7 and 1.5 texels a pixel. The checks below pick them
        // by these numbers.
        std::vector<std::vector<std::uint32_t>> frames;
        for (const auto& texture : {sheet(), picture(), sheet()}) {
            const auto whole = std::make_shared<const Texture>(texture);
            if (ahead)
                renderer().uploadAhead(whole, texelsAPixel);
            for (const float shrunk : {3.0f, 2.5f, 7.0f, 1.5f})
                frames.push_back(draw(*texture, shrunk));
        }
        // Gone before it was drawn.
        if (ahead)
            renderer().uploadAhead(std::make_shared<const Texture>(sheet()), texelsAPixel);
        return frames;
    };

    const auto own = drawAll(false);
    // The second sheet has the same texels as the first, so it has to draw the same even though it
    // follows work on other textures.
    for (std::size_t frame = 0; frame < 4; ++frame)
        EXPECT_TRUE(own[frame + 8] == own[frame]) << frame;
    // Called only after `own` was drawn, so that those pictures come from the window's context
    // alone and can serve as the measure.
    ASSERT_TRUE(window().useContextAside());
    EXPECT_TRUE(drawAll(false) == own);
    EXPECT_TRUE(drawAll(true) == own);
    EXPECT_TRUE(drawAll(true, 3) == own);

    // Expected small, held so, and first drawn close after all.
    const std::size_t before = renderer().textureBytes();
    const auto small = sheet();
    renderer().uploadAhead(std::make_shared<const Texture>(small), 3);
    EXPECT_TRUE(draw(*small, 3) == own[0]);
    // Each level halves the sides and rounds down: 150 by 106 becomes 75 by 53, 37 by 26 and 18 by
    // 13. At 4 bytes a texel these three take 20,684 bytes, and the first level's 63,600 are not
    // among them.
    EXPECT_EQ(renderer().textureBytes() - before, 4u * (75 * 53 + 37 * 26 + 18 * 13))
        << "the levels after the first";
    // The guess was wrong here: the sheet went up for small drawing but is first drawn close, so
    // its first level must be fetched then, and the smaller ones still have to be right
    // afterwards.
    const auto close = sheet();
    renderer().uploadAhead(std::make_shared<const Texture>(close), 3);
    EXPECT_TRUE(draw(*close, 1.5) == own[3]);
    EXPECT_TRUE(draw(*close, 3) == own[0]);

    // Expected close, held with its first level alone, and drawn shrunk after all.
    const std::size_t beforeNear = renderer().textureBytes();
    const auto near = sheet();
    // At 1.42 texels a pixel the first level is expected to be enough, and the draw at 1.5 that
    // follows needs no other either.
    renderer().uploadAhead(std::make_shared<const Texture>(near), 1.42);
    EXPECT_TRUE(draw(*near, 1.5) == own[3]);
    EXPECT_EQ(renderer().textureBytes() - beforeNear, 4u * WIDTH * HEIGHT) << "the first level alone";
    for (const std::size_t frame : {0, 1, 2, 3})
        EXPECT_TRUE(draw(*near, std::array{3.0f, 2.5f, 7.0f, 1.5f}[frame]) == own[frame]) << frame;
    // The shrunk draws added the smaller levels once: 63,600 + 20,684 = 84,284 bytes.
    EXPECT_EQ(renderer().textureBytes() - beforeNear, 4u * (WIDTH * HEIGHT + 75 * 53 + 37 * 26 + 18 * 13));
}

TEST_F(GpuTest, ASheetLetGoOfUndrawnAfterGoingUpAsideGoesUpAtItsFirstDraw) {
    const auto sheet = [](std::uint32_t color) {
        return std::make_shared<BaseTexture>(
            64, 64, BaseTexture::patchesInTurn(64, [color](const BaseTexture::PatchSink& sink) {
                // The patch's texels live only until the sink returns, so whatever is needed of
                // them has to be taken during the call.
                sink({8, 8, 32, 32}, Pixels(32, 32, color).data.data());
            }),
            true);
    };
    const auto draw = [&](BaseTexture& texture) {
        window().beginFrame();
        renderer().clear(BLACK);
        renderer().draw(&texture, makeQuad(0, 0, 64, 64), {.smoothing = Smoothing::TRILINEAR});
        return renderer().readPixels();
    };
    ASSERT_TRUE(window().useContextAside());
    const auto undrawn = sheet(GREEN);
    const auto drawn = sheet(BLUE);
    renderer().uploadAhead(std::make_shared<const Texture>(undrawn));
    renderer().uploadAhead(std::make_shared<const Texture>(drawn));
    // Taking the later sheet waits for the work before it.
    EXPECT_EQ(draw(*drawn).at(20, 20), BLUE);
    // Lets go of what went up ahead and was not drawn. The green sheet's levels go with it, so its
    // next draw has to ask its source for the patches again, while the blue sheet was drawn and
    // has to stay.
    renderer().letGoOfUndrawnAhead();
    const auto frame = draw(*undrawn);
    // The patch covers 8 to 39 both ways, so (20, 20) lies inside it and (44, 44) outside, where
    // the sheet is transparent and shows the clear.
    EXPECT_EQ(frame.at(20, 20), GREEN);
    EXPECT_EQ(frame.at(44, 44), BLACK);
    EXPECT_EQ(draw(*drawn).at(20, 20), BLUE);
}

TEST_F(GpuTest, ASheetGoingUpAsideUnderACoverShowsInAKeptPictureOnceUncovered) {
    // Large, so that it is still going up when the first frame is made.
    static constexpr int SIDE = 2000;
    const auto base = std::make_shared<BaseTexture>(
        SIDE, SIDE, BaseTexture::patchesInTurn(SIDE, [](const BaseTexture::PatchSink& sink) {
            Pixels patch(SIDE, SIDE / 2, GREEN);
            // A red line across the upper half, so that a patch put in the wrong place would show
            // as well as one that is absent.
            for (int x = 0; x < SIDE; ++x)
                patch.at(x, x / 2) = RED;
            sink({0, 0, SIDE, SIDE / 2}, patch.data.data());
            sink({0, SIDE / 2, SIDE, SIDE / 2}, Pixels(SIDE, SIDE / 2, BLUE).data.data());
        }),
        true);
    const auto sheet = std::make_shared<const Texture>(base);
    auto& stage = Scene::instance().stage();
    const auto image = add(stage, sheet, {-4, -3});
    // Makes the sheet 80 pixels a side. From (-4, -3) it reaches past the window's right and
    // bottom edges and fills it.
    image->setScale(0.04);
    const auto cover = add(stage, Texture::fromColor(64, 48, 0x305020));

    ASSERT_TRUE(window().useContextAside());
    renderer().setRetained(true);
    renderer().uploadAhead(sheet);
    // In this frame the opaque cover hides the whole sheet, so the sheet may be left out of the
    // painting while it is still going up.
    drawKept();
    cover->setVisible(false);
    // Hiding the cover changes the cover alone, yet the sheet beneath has to appear complete in
    // this same frame, not as it was while going up.
    const Pixels uncovered = drawKept();
    renderer().setRetained(false);
    EXPECT_TRUE(uncovered.data == drawScene().data);
    // The blue half begins at texel row 1000, which is pixel 1000 * 0.04 - 3 = 37, so row 40 shows
    // the last patch handed over.
    EXPECT_EQ(drawScene().at(60, 40), BLUE);
}

TEST_F(GpuTest, ATextureFileGoesUpPatchByPatchAndIsTransparentBetween) {
    // More texels than one batch of inflating, so that the patches go up in two.
    CompressedTexture file{1100, 1000, 1, {}};
    file.patches.push_back({{0, 0, 1000, 1000}, CompressedTexture::compress(Pixels(1000, 1000, GREEN))});
    file.patches.push_back({{1000, 0, 100, 500}, CompressedTexture::compress(Pixels(100, 500, BLUE))});
    // Pixel (x, y) shows texel (x + 980, y + 480), which puts the corner where the two patches and
    // the gap meet inside the window.
    add(Scene::instance().stage(), std::move(file).toTexture(), {-980, -480});

    window().beginFrame();
    renderer().clear(BLACK);
    Scene::instance().render(renderer());
    const auto frame = renderer().readPixels();
    EXPECT_EQ(frame.at(10, 10), GREEN);
    EXPECT_EQ(frame.at(10, 30), GREEN);
    EXPECT_EQ(frame.at(30, 10), BLUE);
    // Texel (1010, 510) is right of the green patch and below the blue one, which ends at row 499,
    // so nothing was put there and the clear shows.
    EXPECT_EQ(frame.at(30, 30), BLACK);
    // Counts the texture and not its patches, although they go up in two batches.
    EXPECT_EQ(renderer().stats().textureUploads, 1);
}

TEST(CompressedTexture, InflatesABatchIntoPagesOfItsOwnOutsideTheHeaps) {
#ifdef __GLIBC__
    // Taken from a heap, a batch's buffer could stay resident in the free top of the inflating thread's own.
    const auto heap = [] {
        const struct mallinfo2 info = mallinfo2();
        return std::int64_t(info.uordblks + info.hblkhd);
    };
    CompressedTexture file{1100, 1000, 1, {}};
    file.patches.push_back({{0, 0, 1000, 1000}, CompressedTexture::compress(Pixels(1000, 1000, GREEN))});
    file.patches.push_back({{1000, 0, 100, 500}, CompressedTexture::compress(Pixels(100, 500, BLUE))});
    const std::int64_t before = heap();
    std::int64_t most = 0;
    std::vector<std::uint32_t> corners;
    file.inflate([&](const PixelRect& area, const std::uint32_t* texels) {
        // Measured while a batch is in the caller's hands, when its buffer has to exist. The sum
        // includes what malloc maps separately, so staying under 1 MB means that the buffer did
        // not come from malloc at all.
        most = std::max(most, heap() - before);
        corners.push_back(texels[0]);
        // The last texel of the patch. Together with the first it shows that the buffer is filled
        // from end to end with this patch's colour.
        corners.push_back(texels[std::size_t(area.width) * std::size_t(area.height) - 1]);
    });
    EXPECT_THAT(corners, ElementsAre(GREEN, GREEN, BLUE, BLUE));
    // The larger batch alone is 4 MB.
    EXPECT_LT(most, 1 << 20);
#else
    GTEST_SKIP() << "reads the heap's figures";
#endif
}

TEST(CompressedTexture, HandsItsPatchesOverInBandsFromTheTopAsTheyLieWhole) {
    // Patches out of their order on the sheet, one across many bands, one over another.
    CompressedTexture file{300, 500, 1, {}};
    const std::vector<std::pair<PixelRect, std::uint32_t>> areas = {
        {{0, 301, 120, 199}, GREEN},
        {{7, 3, 40, 490}, BLUE},
        {{0, 0, 300, 33}, RED},
        {{31, 299, 200, 5}, BLACK}};
    // The order of the patches matters where they overlap: black lies over blue in columns 31 to
    // 46 of rows 299 to 303, and red over blue near the top.
    for (const auto& [area, color] : areas)
        file.patches.push_back({area, CompressedTexture::compress(Pixels(area.width, area.height, color))});

    Pixels banded(file.width, file.height, 0);
    int lastTop = 0;
    file.inflate(
        [&](const PixelRect& area, const std::uint32_t* texels) {
            // Rounds down to the band's first row: a piece starting at row 301 belongs to the band
            // from 256 to 319. The blue patch, rows 3 to 492, has to be cut into eight pieces, one
            // for each band.
            const int top = area.y / 64 * 64;
            EXPECT_GE(top, lastTop);
            EXPECT_LE(area.y + area.height, top + 64);
            lastTop = top;
            for (int y = 0; y < area.height; ++y)
                std::copy_n(texels + std::size_t(y * area.width), area.width, &banded.at(area.x, area.y + y));
        },
        64);
    // The last band starts at 7 * 64 = 448 and has only 52 of its 64 rows on the sheet.
    EXPECT_EQ(lastTop, 448);
    // Compared with the sheet inflated whole, so that within a band too the overlapping patches
    // must come in their own order.
    EXPECT_TRUE(banded.data == file.inflate().data);
}

} // namespace
} // namespace mirel::gpu
