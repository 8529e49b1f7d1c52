/*
 * Finds out what the sound manager plays by listening to the mix. The fixture writes a tone for
 * each file, serves and loads them as content, and starts a recording; a test then asks for music,
 * ambience or effects, lets time run, and compares the names that `heardAfter` picks out of the
 * mix. Those names come in the order of `TONES`, whatever started first. The manager is a
 * singleton, so the fixture restores its sounds before each test.
 */
#include "system/sound/SoundManager.h"

#include "bake/Sounds.h"
#include "loading/CMS.h"
#include "loading/XResourceLoader.h"
#include "model/Model.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/MovieClip.h"
#include "support/GameTest.h"
#include "support/LocalContent.h"
#include "support/TestContent.h"
#include "system/sound/SoundUtils.h"

#include <numbers>

namespace mirel::sound {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Every file is a steady tone of its own pitch, so the mix tells which of them are playing.
constexpr struct {
    const char* name;
    double hertz;
    double seconds;
} TONES[] = {{"waltz", 400, 3}, {"reel", 800, 3}, {"march", 1200, 3}, {"birds", 1600, 1}, {"click", 2000, 1}};

// All five tones at once add up to 1.0 at most.
constexpr double TONE_LEVEL = 0.2;

// The phase in radians, used both to write a tone and to look for it, so the two agree on the
// pitch.
double angleAt(std::size_t sample, double hertz) {
    return 2 * std::numbers::pi * hertz * static_cast<double>(sample) / platform::Audio::SAMPLE_RATE;
}

class Sounds : public GameTest {
protected:
    Sounds() {
        for (const auto& [name, hertz, seconds] : TONES) {
            std::vector<float> samples(toUint(seconds * platform::Audio::SAMPLE_RATE));
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<float>(TONE_LEVEL * std::sin(angleAt(i, hertz)));
            EXPECT_TRUE(platform::writeFile(tempDir() + "/sound/" + name + ".mp3", *bake::encodeMp3(samples),
                                            platform::Durability::DISPOSABLE));
        }
        serveContentFrom(tempDir());
        // `HOME` has two files to take turns. `BIRDS` and `BROOK` share one file and differ only
        // in looping. `LOST` names a file that the loop above never wrote.
        loadContent(R"({"SoundFile": [
            {"uid": "HOME", "[filelist]": "waltz reel", "loop": "true"}, {"uid": "AWAY", "[filelist]": "march"},
            {"uid": "BIRDS", "[filelist]": "birds"},
            {"uid": "BROOK", "[filelist]": "birds", "loop": "true"}, {"uid": "LOST", "[filelist]": "lost"},
            {"uid": "SND_BUTTON_CLICK", "[filelist]": "click"}]})");
        platform::Audio::instance().startRecording();
        sounds.restoreSounds();
    }

    /// The files that play at about full volume, once `wait` has passed.
    Strings heardAfter(Millis wait) {
        runFor(wait);
        // Drops what was mixed during the wait, so that only the next 100 ms are judged.
        platform::Audio::instance().takeRecording();
        // All pitches are multiples of 400 Hz, so this span holds whole cycles of each, 40 at 400
        // Hz and 200 at 2000 Hz, and the product of two different tones sums to about zero.
        runFor(100ms);
        const std::vector<float> mix = platform::Audio::instance().takeRecording();
        // Two channels are interleaved; only the first, at `2 * i`, is examined.
        const std::size_t frames = mix.size() / 2;

        Strings heard;
        for (const auto& tone : TONES) {
            // Summing against both a sine and a cosine finds the tone whatever its phase when the
            // window opens.
            double sine = 0;
            double cosine = 0;
            for (std::size_t i = 0; i < frames; ++i) {
                sine += mix[2 * i] * std::sin(angleAt(i, tone.hertz));
                cosine += mix[2 * i] * std::cos(angleAt(i, tone.hertz));
            }
            // A tone of amplitude A over N frames gives a length of about A * N / 2. Doubled, a
            // full tone comes to 0.2 * N and passes the mark of 0.16 * N; one faded to half gives
            // 0.1 * N and does not.
            if (2 * std::hypot(sine, cosine) > 0.8 * TONE_LEVEL * static_cast<double>(frames))
                heard.push_back(tone.name);
        }
        return heard;
    }

    SoundManager& sounds = SoundManager::instance();
};

TEST_F(Sounds, TracksTakeTurnsWithTheAmbientSoundInThePauses) {
    // Equal bounds make the pause the same in every run. The windows open at 0.5, 3.6, 4.7 and 7.3
    // s: in the 3 s waltz, twice in the pause, and in the reel after it. The birds last only 1 s,
    // so hearing them in both middle windows means they were played again.
    sounds.setMinMaxMusicInterval(2, 2);
    sounds.setBackgroundMusic("HOME", true);
    sounds.setAmbientSfx("BIRDS");

    EXPECT_THAT(heardAfter(500ms), ElementsAre("waltz"));
    EXPECT_THAT(heardAfter(3s), ElementsAre("birds"));
    EXPECT_THAT(heardAfter(1s), ElementsAre("birds"));
    EXPECT_THAT(heardAfter(2500ms), ElementsAre("reel"));
}

TEST_F(Sounds, AChangeOfMusicTakesOverFromAFadeIn) {
    sounds.setBackgroundMusic("HOME", true);
    runFor(200ms);
    sounds.setBackgroundMusic("HOME");
    // Empty means that nothing is near full volume; a tone still faint from a fade would go
    // unnamed here.
    EXPECT_THAT(heardAfter(700ms), IsEmpty());

    sounds.setBackgroundMusic("AWAY");
    EXPECT_THAT(heardAfter(1200ms), ElementsAre("march"));
    // The count catches a waltz left running too quietly for `heardAfter` to name.
    EXPECT_EQ(platform::Audio::instance().playingCount(), 1u);
}

TEST_F(Sounds, SwitchingOnPlaysTheMusicAskedForLast) {
    sounds.setBackgroundMusic("HOME", true);
    sounds.toggleMusicEnabled();
    // Both requests are made while music is off, and neither may sound; the later one, `AWAY`, is
    // what must start below.
    for (const char* key : {"HOME", "AWAY"}) {
        sounds.setBackgroundMusic(key);
        EXPECT_THAT(heardAfter(1s), IsEmpty());
    }

    sounds.toggleMusicEnabled();
    EXPECT_THAT(heardAfter(200ms), ElementsAre("march"));
    sounds.setBackgroundMusic("HOME", true);
    EXPECT_THAT(heardAfter(1500ms), ElementsAre("waltz"));
}

TEST_F(Sounds, TheBackgroundIsSilentAndThePreferencesReturnAfterIt) {
    sounds.setBackgroundMusic("HOME", true);
    sounds.setAmbientSfx("BIRDS");
    sounds.playSound(SoundConst::BUTTON_CLICK);
    EXPECT_THAT(heardAfter(200ms), ElementsAre("waltz", "click"));

    sounds.setAppBackgrounded(true);
    EXPECT_EQ(sounds.playSound(SoundConst::BUTTON_CLICK), nullptr);
    EXPECT_THAT(heardAfter(100ms), IsEmpty());

    // The stored preference changes behind the manager's back, so it has to be read again on the
    // return: with music off, the birds take the place of the waltz. The click, 1 s long, began
    // only about 0.7 s before the last window, so its absence shows that it was ended and not just
    // muted.
    model::Model::instance().playerData().clientData().setStringData("MUSIC_ENABLED", "false", false);
    sounds.setAppBackgrounded(false);
    EXPECT_THAT(heardAfter(200ms), ElementsAre("birds"));
}

TEST_F(Sounds, AMissingKeyOrFileHoldsNothingUp) {
    EXPECT_EQ(sounds.playSound("NOTHING"), nullptr);
    EXPECT_THAT(loggedErrors(), ElementsAre("Sounds jacked"));

    sounds.setBackgroundMusic("LOST");
    runFor(1s);
    sounds.setBackgroundMusic("AWAY");
    EXPECT_THAT(heardAfter(1500ms), ElementsAre("march"));
}

TEST_F(Sounds, AButtonThatGetsItsSoundsTwiceClicksOnce) {
    const auto skin = create<display::MovieClip>();
    auto& button = skin->addNew<display::MovieClip>();
    button.setName("close_btn");
    SoundUtils::addSoundsToClipButtons(*skin);
    SoundUtils::addSoundsToClipButtons(*skin);

    button.dispatchEvent(display::MouseEvent(display::MouseEvent::CLICK));
    EXPECT_THAT(heardAfter(200ms), ElementsAre("click"));
    // `heardAfter` names a file once however many copies of it sound, so the count is what tells
    // one click from two.
    EXPECT_EQ(platform::Audio::instance().playingCount(), 1u);
}

TEST_F(Sounds, AnEffectUnplayedForAMinuteIsLetGoAndFetchedAgainWhenWanted) {
    // A weak pointer, so that the test itself doesn't keep the sound alive.
    const auto held = [](const char* name) -> std::weak_ptr<platform::Sound> {
        const auto address = loading::CMS::getFileUri(std::string("sound/") + name + ".mp3");
        return loading::XResourceLoader::instance().loadSound(address)->getSound();
    };
    sounds.setAmbientSfx("BROOK");
    sounds.playSound(SoundConst::BUTTON_CLICK);
    const auto click = held("click");
    const auto brook = held("birds");

    runFor(40s);
    sounds.playSound(SoundConst::BUTTON_CLICK);
    runFor(50s);
    // At 90 s the click is 90 s from its first start but 50 s from its second; at 105 s it is 65 s
    // from the second, past the minute.
    EXPECT_EQ(held("click").lock(), click.lock()) << "played again within the minute";

    runFor(15s);
    EXPECT_TRUE(click.expired()) << "counted from its last start";
    EXPECT_EQ(held("birds").lock(), brook.lock()) << "a looping sound is kept";
    // Two empty pointers would also compare equal above, so this shows that the sound is really
    // there.
    EXPECT_FALSE(brook.expired());

    sounds.playSound(SoundConst::BUTTON_CLICK);
    EXPECT_THAT(heardAfter(200ms), ElementsAre("birds", "click"));
}

} // namespace
} // namespace mirel::sound
