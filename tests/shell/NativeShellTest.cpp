#include "drive/Script.h"
#include "drive/Session.h"
#include "model/Model.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "support/GameTest.h"
#include "system/sound/SoundManager.h"

#include <sstream>

namespace mirel::shell {
namespace {

using model::Model;

class NativeShellTest : public GameTest {
protected:
    void play(const std::string& lines) {
        std::ostringstream said;
        drive::Script(game, said).runAll(lines);
    }

    drive::Session game;
};

TEST_F(NativeShellTest, AnAndroidPhoneHearsItsRingerAndItsHeadset) {
    game.options().device = platform::DeviceKind::ANDROID;
    game.start();
    play("expect window NotificationsConsentPopup \n tap no_btn \n expect window none");
    auto& sound = Model::instance().soundManager();
    sound.restoreSounds();
    ASSERT_TRUE(sound.isMusicEnabled());

    play("ringer silent \n wait 100");
    EXPECT_EQ(platform::Audio::instance().globalVolume(), 0);
    play("ringer normal \n wait 100");
    EXPECT_EQ(platform::Audio::instance().globalVolume(), 1);

    play("headset unplug \n expect window SettingsPopup");
    const auto& chosen = Model::instance().playerData().clientData();
    EXPECT_EQ(chosen.getStringData(sound::SoundManager::MUSIC_ENABLED_PROP), "false");
    EXPECT_EQ(chosen.getStringData(sound::SoundManager::SFX_ENABLED_PROP), "false");
    EXPECT_FALSE(sound.isMusicEnabled() || sound.isSoundEnabled());

    // Once all is quiet, pulling a headset out again changes nothing.
    play("tap close_btn \n expect window none \n headset unplug \n wait 500 \n expect window none");
}

// A phone opens the game anew unseen once it has run a day; a window on a desktop that did so would vanish as
// the player minimised it.
TEST_F(NativeShellTest, OnlyAPhoneStartsAfreshWhenPutAwayADayAfterTheStart) {
    for (const auto& [device, leaves] : {std::pair{platform::DeviceKind::DESKTOP, false},
                                         std::pair{platform::DeviceKind::ANDROID, true}}) {
        SCOPED_TRACE(static_cast<int>(device));
        game.options().device = device;
        game.start();
        play("skip 86401 \n wait 100 \n suspend \n wait 100");
        EXPECT_EQ(platform::Application::instance().exitRequested(), leaves);
        game.quit();
    }
}

} // namespace
} // namespace mirel::shell
