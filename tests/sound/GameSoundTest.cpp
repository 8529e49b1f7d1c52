/*
 * Plays the running game by tap scripts and measures the peak of the recorded mix, so that each
 * sound source is judged by what comes out and not just by its flag. The steps depend on their
 * order: every script starts from the switches and the open window that the one before it left.
 */
#include "../village/VillageTest.h"

#include "platform/Audio.h"
#include "system/sound/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace mirel::sound {
namespace {

/// The sample's own music, ambience and effects, in the running game, heard through the mix.
class GameSounds : public game::VillageTest {
protected:
    GameSounds() { platform::Audio::instance().startRecording(); }

    /// The loudest sample of the mix over that much play.
    double loudestOver(Millis span) {
        // The first take throws away what was recorded before the span, so that an earlier sound
        // can't pass for one heard in it.
        platform::Audio::instance().takeRecording();
        session.runFor(span);
        const std::vector<float> mix = platform::Audio::instance().takeRecording();
        double loudest = 0;
        for (float sample : mix)
            loudest = std::max(loudest, double(std::abs(sample)));
        return loudest;
    }
    // Fifty times the 1e-4 that counts as silence below: a peak between the two passes neither
    // check.
    static constexpr double HEARD = 0.005;
};

TEST_F(GameSounds, MusicAmbienceAndEffectsPlayAndTheirSwitchesHoldOverARestart) {
    EXPECT_GT(loudestOver(3s), HEARD) << "music";

    play("tap settings_btn \n tap tab1_btn \n tap onOff_music_btn \n wait 2000");
    EXPECT_FALSE(SoundManager::instance().isMusicEnabled());
    EXPECT_GT(loudestOver(10s), HEARD) << "ambience";

    play("tap onOff_sound_btn \n wait 2000 \n key back");
    EXPECT_LT(loudestOver(10s), 1e-4) << "all off";
    play("tap tab1_btn \n key back");
    EXPECT_LT(loudestOver(500ms), 1e-4) << "a click with the effects off";

    play("tap close_btn \n wait 1000 \n restart \n start");
    EXPECT_FALSE(SoundManager::instance().isMusicEnabled());
    EXPECT_FALSE(SoundManager::instance().isSoundEnabled());
    // The fixture started its recording before the restart, so it is started again before the mix
    // is measured.
    platform::Audio::instance().startRecording();
    EXPECT_LT(loudestOver(5s), 1e-4) << "after the restart";

    play("tap settings_btn \n tap tab1_btn \n tap onOff_sound_btn \n key back");
    EXPECT_GT(loudestOver(500ms), HEARD) << "a click";
    play("tap tab1_btn \n tap onOff_music_btn");
    EXPECT_GT(loudestOver(3s), HEARD) << "music again";
}

} // namespace
} // namespace mirel::sound
