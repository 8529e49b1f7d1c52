#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/ExtensionContext.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Video.h"
#include "support/GameTest.h"

#include <algorithm>

namespace mirel::platform {
namespace {

class MediaTest : public GameTest {
protected:
    /// What was heard of one sound played on its own from its first sample to its last, the silence before
    /// and after left out. With `unheard`, recording begins that much later, unless it began before.
    std::vector<float> heard(const std::string& bytes, Millis length, int loops = 0, Millis unheard = 0ms) {
        auto& audio = Audio::instance();
        const auto sound = std::make_shared<Sound>();
        EXPECT_TRUE(sound->load(bytes));
        sound->play(0, loops);
        runFor(unheard);
        audio.startRecording();
        runFor(length * std::max(loops, 1) + 200ms - unheard);
        auto mix = audio.takeRecording();
        mix.erase(mix.begin(), std::ranges::find_if(mix, [](float sample) { return sample != 0; }));
        while (!mix.empty() && mix.back() == 0)
            mix.pop_back();
        return mix;
    }
};

/// 100 ms of a steady half-scale level, as a mono Sun audio file: the format with the simplest header.
std::string steadyLevel() {
    const std::string header(".snd\0\0\0\x18\xff\xff\xff\xff\0\0\0\x03\0\0\xac\x44\0\0\0\x01", 24);
    return header + join(Strings(4411), std::string("\x40\0", 2));
}

TEST_F(MediaTest, SoundsAreHeardOnceLoadedAndEndAfterTheirLoops) {
    auto& audio = Audio::instance();
    audio.startRecording();
    const auto sound = std::make_shared<Sound>();
    const auto twice = sound->play(0, 2, 0.5);
    const auto stopped = sound->play(0, 100, 0.25);
    int ends = 0;
    for (const auto& channel : {twice, stopped})
        channel->addEventListener(SoundChannel::SOUND_COMPLETE, this, [&] { ++ends; });

    runFor(500ms);
    EXPECT_THAT(audio.takeRecording(), testing::Each(0));

    ASSERT_TRUE(sound->load(steadyLevel()));
    EXPECT_NEAR(sound->length(), 100, 0.1);
    runFor(150ms);
    EXPECT_THAT(audio.takeRecording(), testing::Each(testing::FloatNear(0.375, 0.001)));
    EXPECT_EQ(ends, 0);

    stopped->stop();
    runFor(100ms);
    const auto tail = audio.takeRecording();
    EXPECT_NEAR(tail.front(), 0.25, 0.001);
    EXPECT_EQ(tail.back(), 0);
    EXPECT_EQ(ends, 1);
}

/// A ramp rising by one every two frames from -22,000, again after each 88,000 frames.
int rampLevel(std::size_t frame) {
    return int(frame % 88'000 / 2) - 22'000;
}

/// A mono Sun audio file of 16-bit samples at that rate, of `rampLevel`.
std::string ramp(int frames, int rate) {
    std::string file(".snd\0\0\0\x18\xff\xff\xff\xff\0\0\0\x03\0\0\0\0\0\0\0\x01", 24);
    for (int shift = 0; shift < 4; ++shift)
        file[16 + shift] = char(rate >> (24 - 8 * shift) & 0xff);
    for (int i = 0; i < frames; ++i) {
        const auto sample = std::uint16_t(std::int16_t(rampLevel(i)));
        file += char(sample >> 8);
        file += char(sample & 0xff);
    }
    return file;
}

/// Whether `mix` is the ramp of `frames` in stereo from frame `first` on, again each time that it ends.
void expectRamp(const std::vector<float>& mix, std::size_t frames, std::size_t first = 0) {
    for (std::size_t i = 0; i < mix.size() / 2; ++i) {
        ASSERT_NEAR(mix[2 * i], rampLevel((first + i) % frames) / 32768.0, 1.5 / 32768) << "frame " << i;
        ASSERT_EQ(mix[2 * i + 1], mix[2 * i]) << "frame " << i;
    }
}

// Sounds are decoded a piece at a time: none is lost, repeated or moved where pieces meet.
TEST_F(MediaTest, ALongSoundIsHeardWholeAndInOrder) {
    constexpr int FRAMES = 100'000;
    const auto same = heard(ramp(FRAMES, 44100), 2300ms);
    ASSERT_EQ(same.size(), 2u * FRAMES);
    expectRamp(same, FRAMES);
    // At other rates it is heard to its end, the converter's last frames not kept back, and at each quarter
    // the ramp is as high as it was there.
    for (const int rate : {22050, 48000}) {
        const auto converted = heard(ramp(FRAMES, rate), 4600ms);
        ASSERT_EQ(converted.size(), 2u * (std::size_t(FRAMES) * 44100 / rate)) << rate << " Hz";
        for (const int quarter : {1, 2, 3})
            EXPECT_NEAR(converted[2 * (std::size_t(FRAMES) * quarter / 4 * 44100 / rate)],
                        rampLevel(FRAMES * quarter / 4) / 32768.0, 40 / 32768.0)
                << rate << " Hz, quarter " << quarter;
    }
}

// Longer sounds, such as music, are decoded as they play, by each play anew.
TEST_F(MediaTest, ASoundTooLongToKeepDecodedIsHeardAsIfDecodedWhole) {
    constexpr int FRAMES = 300'000;
    // Frames mixed while nobody listened, as before a sound card takes over, are passed over, not lost.
    const auto late = heard(ramp(FRAMES, 44100), 6900ms, 0, 1000ms);
    ASSERT_NEAR(double(late.size()), 2 * (FRAMES - 44100), 2 * 1000);
    expectRamp(late, FRAMES, FRAMES - late.size() / 2);

    const auto twice = heard(ramp(FRAMES, 44100), 6900ms, 2);
    ASSERT_EQ(twice.size(), 4u * FRAMES);
    expectRamp(twice, FRAMES);

    // What the converter makes of a changed rate is the same, up to where the shorter sound's end is near.
    const auto whole = heard(ramp(100'000, 22050), 4600ms);
    const auto streamed = heard(ramp(FRAMES / 2, 22050), 6900ms);
    ASSERT_EQ(streamed.size(), 2u * FRAMES);
    EXPECT_TRUE(std::equal(whole.begin(), whole.begin() + 2 * 180'000, streamed.begin()));
}

TEST_F(MediaTest, ASoundThatIsNoAudioFreesItsChannel) {
    const auto sound = std::make_shared<Sound>();
    sound->play();
    EXPECT_FALSE(sound->load("rubbish"));
    runFrames();
    EXPECT_EQ(Audio::instance().playingCount(), 0u);
}

TEST_F(MediaTest, ASoundPlaysToItsEndOnADevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(Audio::instance().openDevice());
    const auto sound = std::make_shared<Sound>();
    ASSERT_TRUE(sound->load(steadyLevel()));
    bool ended = false;
    sound->play(90)->addEventListener(SoundChannel::SOUND_COMPLETE, this, [&] { ended = true; });

    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!ended && std::chrono::steady_clock::now() < deadline)
        runFrames();
    EXPECT_TRUE(ended);
}

TEST_F(MediaTest, ADeviceOpenedAsideTakesTheMixOverOrSaysInAFrameWhyNot) {
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "a sound card" : "none");
        Instances::clear();
        Time::stopAt(START_EPOCH);
        ::setenv("SDL_AUDIODRIVER", present ? "dummy" : "no-such-driver", 1);
        auto& audio = Audio::instance();
        std::optional<Result<void>> opened;
        audio.openDeviceAside({this, [&](const Result<void>& result) { opened = result; }});
        // Until the device is there the mix runs on the game's clock, as without one.
        const auto sound = std::make_shared<Sound>();
        ASSERT_TRUE(sound->load(steadyLevel()));
        bool ended = false;
        sound->play()->addEventListener(SoundChannel::SOUND_COMPLETE, this, [&] { ended = true; });

        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while ((!ended || !opened) && std::chrono::steady_clock::now() < deadline)
            runFrames();
        ASSERT_TRUE(opened.has_value());
        EXPECT_EQ(bool(*opened), present);
        EXPECT_EQ(audio.hasDevice(), present);
        EXPECT_TRUE(ended);
    }
}

TEST_F(MediaTest, EveryVideoEndsInStoppedOrNotFound) {
    const auto video = encodeVideo(
        10, 10, [](int index) { return PixelBuffer(50, 30, index < 5 ? 0xffc02020 : 0xff2020c0); });
    ASSERT_TRUE(writeFile(tempDir() + "/whole", video));
    ASSERT_TRUE(writeFile(tempDir() + "/cut", video.substr(0, video.size() - 100)));
    ASSERT_TRUE(writeFile(tempDir() + "/headless", video.substr(0, 200)));

    VideoStream stream;
    Strings events;
    for (const auto type : {VideoStream::META_DATA, VideoStream::NOT_FOUND, VideoStream::STOPPED})
        stream.addEventListener(type, this, [&](Event& event) { events.push_back(event.type()); });

    stream.play(fileAddress(tempDir() + "/whole"));
    runFor(300ms);
    EXPECT_EQ(stream.width(), 50);
    EXPECT_NEAR(stream.picture().at(49, 29) >> 16 & 0xff, 0xc0, 6);
    runFor(600ms);
    EXPECT_NEAR(stream.picture().at(0, 0) & 0xff, 0xc0, 6);
    EXPECT_EQ(events, Strings{"metaData"});
    runFor(200ms);

    for (const char* name : {"/cut", "/headless", "/missing"}) {
        stream.play(fileAddress(tempDir() + name));
        runFor(20s);
    }
    EXPECT_EQ(events, (Strings{"metaData", "stopped", "metaData", "stopped", "notFound", "notFound"}));
}

TEST_F(MediaTest, AVideoShowsThePictureOfItsLastEventThroughJumpsOfTheClock) {
    // Ten pictures a second, each a shade lighter than the one before.
    const auto shade = [](int index) { return 40 + 20 * index; };
    const auto video = encodeVideo(10, 10, [&](int index) {
        const std::uint32_t grey = shade(index);
        return PixelBuffer(32, 16, 0xff000000 | grey << 16 | grey << 8 | grey);
    });
    ASSERT_TRUE(writeFile(tempDir() + "/shades", video));

    VideoStream stream;
    int pictures = 0;
    stream.addEventListener(VideoStream::PICTURE, this, [&] { ++pictures; });
    stream.play(fileAddress(tempDir() + "/shades"));
    runFrames();
    const auto seen = [&] { return int(stream.picture().at(5, 5) & 0xff); };

    // 0.25 s in: the third picture. Then one frame that the clock carries across three more.
    runFor(250ms);
    EXPECT_NEAR(seen(), shade(2), 6);
    const int before = pictures;
    Time::advance(300ms);
    runFrames();
    EXPECT_EQ(pictures, before + 1);
    EXPECT_NEAR(seen(), shade(5), 6);

    // A jump past the end stops the video on the picture last shown, not on those decoded on the way.
    Time::advance(5s);
    runFrames();
    EXPECT_EQ(pictures, before + 1);
    EXPECT_NEAR(seen(), shade(5), 6);
}

TEST_F(MediaTest, TheBrowserGetsWebAddressesOnly) {
    for (const char* url : {"file:///etc/passwd", "--help", "javascript:x", "http://a\nb", ""})
        EXPECT_FALSE(Application::instance().openInBrowser(url)) << url;
    EXPECT_TRUE(Application::instance().openInBrowser("https://127.0.0.1/a b"));
    EXPECT_EQ(Application::instance().lastOpenedUrl(), "https://127.0.0.1/a%20b");
}

TEST_F(MediaTest, AnExtensionReportsOnALaterFrameUntilItIsDisposed) {
    EXPECT_FALSE(ExtensionContext::createExtensionContext("echo"));
    const auto echo = [](ExtensionContext& context, const NativeArguments& arguments) {
        context.dispatchStatusEventAsync("echoed", "info");
        return std::get<Value>(arguments[0]);
    };
    NativeExtensions::instance().install("echo", {{"echo", echo}});
    const auto context = ExtensionContext::createExtensionContext("echo");
    Strings codes;
    context->addEventListener(StatusEvent::STATUS, this,
                              [&](StatusEvent& event) { codes.push_back(event.code); });

    EXPECT_EQ(context->call("echo", {Value(7)}), 7);
    EXPECT_TRUE(codes.empty());
    runFrames();
    context->call("echo", {Value(8)});
    context->dispose();
    runFrames();
    EXPECT_EQ(codes, Strings{"echoed"});
    EXPECT_ANY_THROW(context->call("echo", {Value(9)}));
}

} // namespace
} // namespace mirel::platform
