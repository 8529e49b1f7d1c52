/*
 * Checks a disk store of painted pictures, from single files up to what the screen shows. Pictures
 * are written and read under a key made from a text, damaged files are refused, and the oldest
 * picture goes once the folder is full. The last test drives the compositor through prepare,
 * frames and capture, then swaps the stored file to learn which picture is shown. The tests share
 * one cache folder and find its files as key plus ".picture".
 */
#include "DisplayTest.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/FrameLoop.h"
#include "platform/Window.h"
#include "platform/display/Compositor.h"
#include "platform/display/KeptPictures.h"
#include "platform/display/Painter.h"

#include <fstream>

namespace mirel::display {
namespace {

class KeptPicturesTest : public DisplayTest {
protected:
    // Gives varied opaque pixels: the product is shifted right by 8 and the top byte is then
    // forced to FF. Index 1 gives 0xFF9E3779.
    static gpu::Pixels sample(int width, int height) {
        gpu::Pixels pixels(width, height);
        for (std::size_t i = 0; i < pixels.data.size(); ++i)
            pixels.data[i] = std::uint32_t(0xFF000000u | (i * 2654435761u >> 8));
        return pixels;
    }

    // This has to be the folder the compositor itself writes to, since the last test looks here
    // for the file it left.
    const std::string _folder = platform::DataFolder::instance().cachePath("pictures");
};

TEST_F(KeptPicturesTest, APictureIsReadBackOnlyWholeAndForItsOwnKey) {
    const KeptPictures kept(_folder);
    const std::string key = KeptPictures::keyOf("the title, at 1365 x 768");
    ASSERT_FALSE(key.empty()) << "the game's build has an id";
    EXPECT_NE(KeptPictures::keyOf("the title, at 1366 x 768"), key);
    const gpu::Pixels pixels = sample(300, 200);
    kept.write(key, pixels, 181.5);

    const auto read = kept.read(key);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pixels.width, 300);
    EXPECT_TRUE(read->pixels.data == pixels.data);
    EXPECT_DOUBLE_EQ(read->paintingMs, 181.5);
    EXPECT_FALSE(kept.read(KeptPictures::keyOf("another drawing")));
    EXPECT_FALSE(kept.read(""));

    const std::string path = _folder + "/" + key + ".picture";
    const std::string whole = *platform::readFile(path);
    struct Damage {
        std::string_view name;
        std::string bytes;
    };
    std::string flipped = whole;
    // Flips one bit and leaves the length alone, so a check of the size cannot notice this damage.
    flipped[flipped.size() / 2] ^= 0x10;
    const Damage damages[] = {
        {"a pixel changed", flipped},
        {"cut short", whole.substr(0, whole.size() - 4)},
        {"longer", whole + "more"},
        {"empty", ""},
        {"another file's bytes", "MKP1 and then some"},
    };
    // Each round replaces the whole file, so damages do not add up. The undamaged file was read
    // above, so a refusal here comes from the bytes.
    for (const auto& [name, bytes] : damages) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(platform::writeFile(path, bytes, platform::Durability::DISPOSABLE));
        EXPECT_FALSE(kept.read(key));
    }
}

TEST_F(KeptPicturesTest, TheFolderKeepsTheLatestPicturesWithinItsRoom) {
    const KeptPictures kept(_folder);
    // 8 MB each: the room holds five.
    const gpu::Pixels pixels = sample(2048, 1024);
    std::vector<std::string> keys;
    for (int i = 0; i < 6; ++i) {
        keys.push_back(KeptPictures::keyOf(fmt::format("picture {}", i)));
        kept.write(keys.back(), pixels, 10);
        // Sets the times a second apart, so the order of age does not hang on how fast the loop
        // runs. Picture 0 is the oldest and the one expected to go.
        ASSERT_TRUE(platform::setModifiedMs(_folder + "/" + keys.back() + ".picture", 1e12 + i * 1000));
    }
    // Writing a key again must replace its own file and push no further picture out.
    kept.write(keys.back(), pixels, 10);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bool(kept.read(keys[std::size_t(i)])), i >= 1) << i;
    EXPECT_EQ(platform::listFiles(_folder).size(), 5u) << "no drafts are left";
}

TEST_F(KeptPicturesTest, WhatIsPaintedFromNamesTheDrawingAndWhereItsPixelsFall) {
    const auto clip = play(R"({"root": {"children": [
        {"name": "a", "size": [300, 200], "svg": "<rect width='30' height='20' fill='#3a7'/>"},
        {"name": "b", "size": [300, 200], "svg": "<rect width='30' height='20' fill='#3a8'/>"},
        {"name": "c", "svg": "<text x='4' y='30' font-size='24'>Mirel</text>"}]}})");
    // The name belongs to a container around the drawing, so the drawing itself is its first
    // child.
    const auto drawing = [&](std::string_view name) -> const DisplayObject& {
        return *clip->require<DisplayObjectContainer>(name).children().front();
    };
    const gpu::PixelRect area{0, 0, 300, 200};
    const Matrix matrix{1, 0, 0, 1, 0, 0};
    const std::string source = paintingApartSource(drawing("a"), matrix, area);
    EXPECT_FALSE(source.empty());
    EXPECT_EQ(paintingApartSource(drawing("a"), matrix, area), source);
    EXPECT_NE(paintingApartSource(drawing("b"), matrix, area), source);
    // Even a shift of 1e-9 must change the text, or a picture painted for one place could be shown
    // at another.
    EXPECT_NE(paintingApartSource(drawing("a"), Matrix{1, 0, 0, 1, 1e-9, 0}, area), source);
    EXPECT_NE(paintingApartSource(drawing("a"), matrix, {0, 0, 300, 199}), source);
    EXPECT_NE(paintingApartSource(drawing("a"), matrix, {1, 0, 300, 200}), source);
    EXPECT_EQ(paintingApartSource(drawing("c"), matrix, area), "") << "text is not painted apart";
}

/// A returning player's large pictures are read from what the last run painted: a picture kept for the same
/// drawing at the same place is what shows.
TEST_F(KeptPicturesTest, ALargeDrawingPaintedApartShowsThePictureKeptForIt) {
    platform::Window::instance().open({.width = 640, .height = 480, .offscreen = true});
    const auto frame = [] { platform::FrameLoop::instance().step(true); };
    frame();
    constexpr std::string_view BACKDROP = R"({"root": {"children": [{"name": "bg", "at": [3.5, 2], "size": [512, 384],
        "svg": "<rect width='512' height='384' fill='#6e4526'/><circle cx='256' cy='192' r='150' fill='#ffe6a8'/>"}]}})";
    // Plays a new clip each time and returns the captured screen. The count is taken before
    // prepare, so the wait ends at the first picture finished after it.
    const auto shown = [&] {
        const auto window = play(BACKDROP);
        const std::uint64_t apart = root().compositor().paintedApartCount();
        root().prepare(*window, root());
        // The limit of 1000 frames turns a picture that never comes into a failed check below
        // instead of an endless loop.
        for (int i = 0; i < 1000 && root().compositor().paintedApartCount() == apart; ++i)
            frame();
        EXPECT_EQ(root().compositor().paintedApartCount(), apart + 1);
        root().addChild(window);
        const auto picture = root().capture();
        // Drops what is held for this clip, so that the next call has to get its picture anew.
        root().forgetPictures(*window);
        root().removeChild(window);
        return picture;
    };
    const auto painted = shown();
    const auto files = platform::listFiles(_folder);
    ASSERT_EQ(files.size(), 1u);
    const std::string key = files.front().substr(0, files.front().find('.'));
    auto kept = KeptPictures(_folder).read(key);
    ASSERT_TRUE(kept);
    // One flat colour under the same key cannot be mistaken for the painted backdrop.
    std::ranges::fill(kept->pixels.data, 0xFF0000FF);
    KeptPictures(_folder).write(key, kept->pixels, kept->paintingMs);

    const auto read = shown();
    // The drawing stands at (3.5, 2), so the circle's centre falls at (259.5, 194). Pixel (260,
    // 194) is therefore in the circle and (20, 20) on the wall.
    const auto at = [](const platform::PixelBuffer& picture, int x, int y) {
        return picture.pixels[std::size_t(y * picture.width + x)];
    };
    // The circle in the middle stands out from the wall in the picture painted, and not in the one kept.
    EXPECT_NE(at(painted, 260, 194), at(painted, 20, 20));
    EXPECT_EQ(at(read, 260, 194), at(read, 20, 20)) << "the kept picture shows";
    // Rules out a new painting that merely lacks the circle: the wall has changed colour too.
    EXPECT_NE(at(read, 20, 20), at(painted, 20, 20));
}

} // namespace
} // namespace mirel::display
