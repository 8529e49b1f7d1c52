#pragma once

#include "base/Instances.h"
#include "foundation/Quiesce.h"
#include "loading/XResource.h"
#include "model/content/Codec.h"
#include "model/content/SoundFile.h"
#include "system/sound/SoundConst.h"

#include <deque>
#include <map>
#include <random>

namespace mirel::platform {
class Sound;
class SoundChannel;
} // namespace mirel::platform

namespace mirel::sound {

/// Plays the music, the ambient sound and the effects, each named by a key. It is also the codec of the table
/// "SoundFile", which says what files serve a key.
///
/// Both switches start off, until `restoreSounds`. They never write the player's preferences.
class SoundManager : public model::Codec<SoundFile>, public Tracked, public Singleton<SoundManager> {
public:
    using Channel = std::shared_ptr<platform::SoundChannel>;

    // The player's preferences in the client data: "true", "false", or nothing for on.
    static constexpr char MUSIC_ENABLED_PROP[] = "MUSIC_ENABLED";
    static constexpr char SFX_ENABLED_PROP[] = "SFX_ENABLED";

    SoundManager();

    /// Stops and forgets whatever plays. The switches and the settings stay.
    void resetGameSounds();
    /// Prefers music that is on the device already.
    void requireFilesLoaded(bool enabled) { _fileLoadedMandatory = enabled; }
    /// The range of the pause between two tracks.
    void setMinMaxMusicInterval(int minSeconds, int maxSeconds);

    /// Plays an effect from `startTime` ms on. Null when nothing plays.
    Channel playSound(std::string_view key, double startTime = 0, int loops = 0, double volume = 1,
                      loading::ResourceCallback loadListener = {});
    /// Fades over to a track of the key: its first with `playFirst`, else one at random.
    void setBackgroundMusic(std::string_view key, bool playFirst = false);
    /// Sets what is heard while no music plays. Single sounds are up to `interval` ms apart.
    void setAmbientSfx(std::string_view key, int interval = 0);

    /// The switch of the effects and the ambient sound.
    void setSoundPlaying(bool on);
    void setMusicPlaying(bool on);
    void toggleMusicEnabled() { setMusicPlaying(!_isMusicEnabled); }
    void toggleSoundEnabled() { setSoundPlaying(!_isSoundEnabled); }
    bool isMusicEnabled() const { return _isMusicEnabled; }
    bool isSoundEnabled() const { return _isSoundEnabled; }

    /// Turns both switches off.
    void killSound();
    /// Sets both switches as the player prefers them.
    void restoreSounds();
    void setAppBackgrounded(bool backgrounded);

private:
    using SoundPtr = std::shared_ptr<platform::Sound>;

    void onCreated() override { resetGameSounds(); }

    /// Null for an unknown key and for one without files.
    const Strings* filesOf(std::string_view key) const;
    bool isLooped(const std::string& key) const;
    /// The address of one of the key's files, or empty.
    std::string pickFile(std::string_view key) const;
    double backgroundChance();
    const std::string& anyTrackOf(const Strings& names);

    /// The address of the next track, or empty.
    std::string chooseTrack(bool playFirst);
    void loadTrack(const std::string& address);
    void startTrack(double volume);
    void resumeMusic();
    void onTrackEnded();
    void playNextTrack();
    void fadeOut();
    void fadeIn();
    void stopFading();

    bool loadAmbient();
    void tryAmbient();
    void onAmbientEnded();

    SoundPtr _music;
    /// Stays set after its track has ended.
    Channel _musicChannel;
    std::string _currentBGMusicKey;
    bool _loopMusic = false;
    int _musicMinInterval = 0;
    int _musicMaxInterval = 0;
    Quiesce _nextMusicScheduled;
    /// The name of the track chosen last, which is not chosen again at once.
    std::string _prevMusicPlayed;
    bool _fileLoadedMandatory = false;
    /// Addresses that wait for a fade-out to end.
    std::deque<std::string> _queuedBgMusic;

    /// The background's own chance: which track or scene comes next, and how long the pauses last, must
    /// not move the game's chance, on which the world and scripted play depend.
    std::minstd_rand _backgroundChance;
    SoundPtr _ambientSfx;
    Channel _ambientChannel;
    std::string _ambientKey;
    bool _loopAmbient = false;
    int _ambientInterval = 0;
    Quiesce _nextAmbientScheduled;

    bool _isMusicEnabled = false;
    bool _isMusicPlaying = false;
    bool _isSoundEnabled = false;
    /// The newest channel of each effect still heard.
    std::map<SoundPtr, Channel> _soundsPlaying;
};

} // namespace mirel::sound
