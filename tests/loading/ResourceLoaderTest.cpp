#include "ServedContentTest.h"
#include "foundation/Log.h"
#include "platform/Codecs.h"
#include "platform/Xml.h"
#include "platform/display/BitmapData.h"

namespace mirel::loading {
namespace {

using standin::Fault;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

class ResourceLoaderTest : public ServedContentTest {
protected:
    // Looked up at each use, because startGame clears the instances and a reference kept across it
    // would point to the loader of the run before.
    static XResourceLoader& loader() { return XResourceLoader::getInstance(); }
    std::string textOf(const std::string& path) {
        return await(loader().loadText("CMS:" + path, {})).string();
    }
    Strings cachedFiles() { return platform::listFiles(tempDir() + "/data/cache/assets"); }
};

// Names are matched without regard to case: same file.TXT finds Same File.txt.
TEST_F(ResourceLoaderTest, ALaterStartFetchesOnlyWhatChangedOrWasDamaged) {
    serve({{"Same File.txt", "same"}, {"changed.txt", "old"}, {"damaged.txt", "whole"}});
    startGame();
    EXPECT_EQ(textOf("same file.TXT") + textOf("changed.txt") + textOf("damaged.txt"), "sameoldwhole");
    EXPECT_EQ(takeDownloads().size(), 3u);

    const auto copy = after(AssetCache::instance().getCachedURN("damaged.txt"), "file://");
    // As long as the right text, so its size gives nothing away and only the content can tell that
    // it is damaged.
    ASSERT_TRUE(platform::writeFile(copy, "wh0le"));
    serve({{"Same File.txt", "same"}, {"changed.txt", "new"}, {"damaged.txt", "whole"}});
    startGame();
    EXPECT_EQ(textOf("Same File.txt") + textOf("changed.txt") + textOf("damaged.txt"), "samenewwhole");
    EXPECT_THAT(takeDownloads(), UnorderedElementsAre("changed.txt", "damaged.txt"));
    // The new copies take the place of the old ones; five files would mean that those were left
    // behind.
    EXPECT_EQ(cachedFiles().size(), 3u);
}

TEST_F(ResourceLoaderTest, NothingFromTheNetworkLeavesTheCacheFolder) {
    // Four kinds of entry: a path that climbs out of the folder, a file that agrees with the
    // manifest, one whose bytes differ from it and one that the manifest does not list.
    const auto archive = platform::zip(
        {{"../../../escaped", "x"}, {"listed.txt", "true"}, {"forged.txt", "false"}, {"bonus.txt", "bonus"}});
    serve({{"pack.zip", archive}, {"listed.txt", "true"}, {"forged.txt", "true"}, {"../outside", "x"}});
    startGame();
    EXPECT_FALSE(CMS::files()->contains("../outside"));
    ASSERT_TRUE(await(loader().loadBinary("CMS:pack.zip", {})).success());

    startGame();
    EXPECT_FALSE(platform::fileExists(tempDir() + "/data/escaped"));
    // The listed and the bonus file come out of the pack without a request. The forged one said
    // false in the pack, so it is fetched by itself and reads true.
    EXPECT_EQ(textOf("listed.txt") + textOf("bonus.txt") + textOf("forged.txt"), "truebonustrue");
    EXPECT_EQ(takeDownloads(), (Strings{"pack.zip", "forged.txt"}));
}

TEST_F(ResourceLoaderTest, BinaryLoadsRetryTwiceAndNeverKeepWrongBytes) {
    serve({{"a.data", "bytes"}});
    startGame();
    // Three faults use up the first try and both retries. The waits between them add up to about
    // 11 seconds on the game's clock, and no wrong bytes reach the cache folder.
    server.addFault("a.data", Fault::MALFORMED, 3);
    const auto startMs = platform::Time::uptimeMs();
    EXPECT_FALSE(await(loader().loadBinary("CMS:a.data", {})).success());
    EXPECT_NEAR(platform::Time::uptimeMs() - startMs, 11'000, 200);
    EXPECT_EQ(takeDownloads().size(), 3u);
    EXPECT_TRUE(cachedFiles().empty());

    runFor(1100ms);
    // A single answer cut short is made good by the next try, so the caller sees only the whole
    // file.
    server.addFault("a.data", Fault::CUT_OFF, 1);
    EXPECT_EQ(await(loader().loadBinary("CMS:a.data", {})).data(), "bytes");
}

TEST_F(ResourceLoaderTest, AFileLetGoOfByItsLastReaderIsNotKeptForOthersToShare) {
    const std::string sheet(64 * 1024, 's');
    serve({{"sheet.data", sheet}, {"other.data", "other"}});
    startGame();
    // Weak pointers watch the bytes without holding them, so while they live it is the loader that
    // keeps them.
    const std::weak_ptr<const std::string> sheetBytes = await(loader().loadBinary("CMS:sheet.data", {})).bytes();
    const std::weak_ptr<const std::string> otherBytes = await(loader().loadBinary("CMS:other.data", {})).bytes();
    // Kept a while for another request to share.
    runFor(100ms);
    EXPECT_FALSE(sheetBytes.expired());
    // Compares pointers and not contents: the second request is given the very same bytes.
    EXPECT_EQ(await(loader().loadBinary("CMS:sheet.data", {})).bytes(), sheetBytes.lock());

    // Drops this one file; the other, asked for at about the same time, shows that the rest are
    // still kept.
    loader().letGoOfFile("CMS:sheet.data");
    runFor(100ms);
    EXPECT_TRUE(sheetBytes.expired());
    EXPECT_FALSE(otherBytes.expired());
    // Asked for again, it is read again.
    EXPECT_EQ(await(loader().loadBinary("CMS:sheet.data", {})).data(), sheet);
    // Letting go of a file that was never loaded is allowed and does nothing.
    loader().letGoOfFile("CMS:missing.data");
}

TEST_F(ResourceLoaderTest, TheManifestIsTriedFiveTimes) {
    // Five faults use up all the tries, after about 1.5 seconds. The start still reports an
    // answer, but the CMS is not ready and asking for an address throws with the cause in its
    // message.
    server.addFault("manifest", Fault::MALFORMED, 5);
    startGame();
    EXPECT_FALSE(CMS::isReady());
    EXPECT_NEAR(platform::Time::uptimeMs(), 1500, 200);
    EXPECT_THAT([] { CMS::getFileUri("a"); }, testing::ThrowsMessage<std::exception>(HasSubstr("not JSON")));

    // Four faults leave the fifth try to succeed. A file that the manifest lacks then gives an
    // empty address and a log entry instead of an exception.
    server.addFault("manifest", Fault::REFUSED, 4);
    startGame();
    EXPECT_EQ(CMS::getFileUri("a"), "");
    EXPECT_THAT(std::string(Log::getLastLog()->message), HasSubstr("Unable to find 'a' in the manifest"));
}

TEST_F(ResourceLoaderTest, ImagesAreSharedUnlessAskedNotToBe) {
    serve({{"a.png", platform::encodePng({2, 2, 0x00010203})},
           {"bad.png", "rubbish"},
           {"a.xml", "<a n='1'/>"}});
    startGame();
    // Not awaited yet, so the next request meets this one on its way, and both must end with the
    // same bitmap.
    const auto first = loader().loadImage("CMS:a.png");
    const auto shared = await(loader().loadImage("CMS:a.png")).bitmapData();
    // The pixel is fully transparent and still keeps its colour, so decoding must not clear or
    // premultiply it.
    EXPECT_EQ(shared->getPixel32(1, 1), 0x00010203u);
    EXPECT_EQ(await(first).bitmapData(), shared);
    EXPECT_NE(await(loader().loadImage("CMS:a.png", {}, LoadPriority::CONCURRENT, false)).bitmapData(),
              shared);
    EXPECT_EQ(takeDownloads(), Strings{"a.png"});

    // A disposed picture must not be handed out again: the next request gets one with its width of
    // 2 back.
    shared->dispose();
    EXPECT_EQ(await(loader().loadImage("CMS:a.png")).bitmapData()->width(), 2);

    // The picture given in place of one that cannot be decoded. It comes along with error 8080, so
    // a caller has to look at the error and not only at the bitmap.
    XResourceLoader::getDefaultDomain().failBitmap = shared;
    const auto bad = await(loader().loadImage("CMS:bad.png"));
    EXPECT_EQ(bad.errorCode(), 8080);
    EXPECT_EQ(bad.bitmapData(), shared);
    EXPECT_FALSE(await(loader().loadImage("")).success());
    EXPECT_EQ(await(loader().loadXML("CMS:a.xml", {})).xml()->attribute("n"), "1");
}

TEST_F(ResourceLoaderTest, APictureStillShownWhenItsFetchIsLetGoIsTakenAgainNotDecodedTwice) {
    serve({{"coin.png", platform::encodePng({2, 2, 0xFF0000FF})}, {"gem.png", platform::encodePng({3, 1, 0})}});
    startGame();
    auto shown = await(loader().loadImage("CMS:coin.png")).bitmapData();
    auto gone = await(loader().loadImage("CMS:gem.png")).bitmapData();
    // With its last holder reset below, gem can stay alive only if the loader keeps it, which it
    // must not do for long.
    const std::weak_ptr<display::BitmapData> gem = gone;
    gone.reset();
    runFor(30s);

    // Still shown: the same pixels, however long after, and to those who ask at once after.
    EXPECT_EQ(await(loader().loadImage("CMS:coin.png")).bitmapData(), shown);
    EXPECT_EQ(await(loader().loadImage("CMS:coin.png", {}, LoadPriority::CONCURRENT)).bitmapData(), shown);
    runFor(30s);
    EXPECT_EQ(await(loader().loadImage("CMS:coin.png")).bitmapData(), shown);
    // No longer shown, or its pixels disposed of: read again, whole.
    EXPECT_TRUE(gem.expired());
    EXPECT_EQ(await(loader().loadImage("CMS:gem.png")).bitmapData()->width(), 3);
    runFor(30s);
    // The test still holds the bitmap, but its pixels are gone, so being held is not enough for it
    // to be shared again.
    shown->dispose();
    const auto again = await(loader().loadImage("CMS:coin.png")).bitmapData();
    EXPECT_NE(again, shown);
    EXPECT_EQ(again->getPixel32(1, 1), 0xFF0000FFu);
    // One who asks for pixels of its own still gets a copy.
    EXPECT_NE(await(loader().loadImage("CMS:coin.png", {}, LoadPriority::CONCURRENT, false)).bitmapData(), again);
    // One download each: the pictures read again came from the cache folder and not from the
    // network.
    EXPECT_EQ(takeDownloads(), (Strings{"coin.png", "gem.png"}));
}

TEST_F(ResourceLoaderTest, AnImageReadFromTheCacheIsDecodedAheadFromTheBytesThatMatchTheManifest) {
    // Pictures of some kilobytes, whose decoding begins on another thread as soon as they are read.
    const auto noise = [](std::uint32_t seed) {
        // Noise hardly compresses, so a picture of 48 by 48 stays above the 4096 bytes checked
        // below. The seed runs on from pixel to pixel, and the top byte makes each one opaque.
        platform::PixelBuffer image(48, 48);
        for (std::uint32_t& pixel : image.pixels)
            pixel = 0xFF000000 | (seed = seed * 1664525 + 1013904223) >> 8;
        return image;
    };
    const auto served = noise(1);
    const auto forged = platform::encodePng(noise(2));
    ASSERT_GE(forged.size(), 4096u);
    serve({{"big.png", platform::encodePng(served)}});
    const auto pixelsOfBig = [&] { return await(loader().loadImage("CMS:big.png")).bitmapData()->image(); };
    for (int start = 0; start < 3; ++start) {
        startGame();
        // The second start reads it from the cache; the third finds a forged copy there, and fetches it again.
        if (start == 2) {
            // The forged file is a valid picture, so decoding it would succeed. Only its
            // difference from the manifest can keep its pixels from being shown.
            ASSERT_TRUE(platform::writeFile(after(AssetCache::instance().getCachedURN("big.png"), "file://"),
                                            forged));
        }
        EXPECT_EQ(pixelsOfBig(), served) << start;
    }
    // Two downloads in three starts: the first, and the one that replaces the forged copy.
    EXPECT_EQ(takeDownloads(), (Strings{"big.png", "big.png"}));

    // The work is begun on the bytes read, and its result delivered with them.
    const std::string path = tempDir() + "/read.png";
    ASSERT_TRUE(platform::writeFile(path, forged, platform::Durability::DISPOSABLE));
    platform::HttpRequest read(platform::fileAddress(path));
    read.workOnBody = [](std::string_view body) { return std::make_shared<std::size_t>(body.size()); };
    std::optional<std::size_t> worked;
    const auto transfer = platform::Http::instance().start(read, {this, [&](platform::HttpResponse& reply) {
        // A reply without any work gives 0, which cannot be mistaken for the size of the forged
        // picture.
        worked = reply.bodyWork.valid() ? *std::static_pointer_cast<std::size_t>(reply.bodyWork.get()) : 0;
    }});
    ASSERT_TRUE(settle([&] { return worked.has_value(); }));
    EXPECT_EQ(worked, forged.size());
}

TEST_F(ResourceLoaderTest, OneFetchOfAMovieGivesManyInstances) {
    serve({{"ui", R"({"package": "p", "symbols": {"Box": {"children": [{"area": [10, 10]}]}}})"},
           {"bad", "{"}});
    startGame();
    // Left unawaited, so that the request for the class joins the same fetch; the list of
    // downloads below has one entry for all of them.
    const auto root = loader().loadMovie("CMS:ui", {});
    const auto box = await(loader().loadClassInstance("CMS:ui", "p.Box", {})).displayObject();
    ASSERT_TRUE(box);
    EXPECT_TRUE(await(root).displayObject());
    EXPECT_NE(await(loader().loadClassInstance("CMS:ui", "p.Box", {})).displayObject(), box);
    // The two errors tell the cases apart: 8081 when the movie is there but lacks the class, 8080
    // when the file itself cannot be read.
    EXPECT_EQ(await(loader().loadClassInstance("CMS:ui", "p.Other", {})).errorCode(), 8081);
    EXPECT_EQ(takeDownloads(), Strings{"ui"});
    EXPECT_EQ(await(loader().loadMovie("CMS:bad", {})).errorCode(), 8080);
}

} // namespace
} // namespace mirel::loading
