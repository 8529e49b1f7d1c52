/*
 * Plays three kinds of sound: one music track at a time, an ambient sound that starts only while
 * no music plays, and any number of effects. Keys lead through the sound table to file names and
 * then to addresses. The end of a track both schedules the next one after a random pause and lets
 * the ambient sound in. A change of track waits in a queue while the old one fades out, frame by
 * frame. Two switches, for music and for other sounds, gate all playing.
 */
#include "system/sound/SoundManager.h"

#include "extensions/WrenloExtensionContext.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "loading/CMS.h"
#include "loading/XResourceLoader.h"
#include "model/Model.h"
#include "platform/Audio.h"
#include "platform/Random.h"

namespace mirel::sound {

namespace {

/// The share of full volume that a fade moves in one frame.
constexpr double FADE_RATE = 0.03;
// The player takes a number of repeats, so the largest one stands in for an endless loop.
constexpr int ENDLESS = std::numeric_limits<int>::max();
constexpr std::string_view SOUND_COMPLETE = platform::SoundChannel::SOUND_COMPLETE;

std::string pathOf(const std::string& name) {
    return "sound/" + name + ".mp3";
}

/// Empty when the manifest does not list the file.
std::string addressOf(const std::string& name) {
    std::string address = loading::CMS::getFileUri(pathOf(name));
    if (address.empty())
        Log::error("SetBackgroundMusic() for key [" + name + "] was null; quitting");
    return address;
}

// Needs a list that is not empty, which filesOf() ensures by returning null for an empty one.
const std::string& anyOf(const Strings& names) {
    return names[platform::Random::below(static_cast<double>(names.size()))];
}

std::shared_ptr<platform::Sound> load(const std::string& address, loading::ResourceCallback onLoaded = {}) {
    return loading::XResourceLoader::instance().loadSound(address, std::move(onLoaded))->getSound();
}

void stop(const SoundManager::Channel& channel) {
    if (channel)
        channel->stop();
}

// A player who never chose has an empty entry and counts as wanting the sound; "false" turns it
// off, and so does useSound for everyone.
bool playerWants(std::string_view preference) {
    const std::string choice = model::Model::instance().playerData().clientData().getStringData(preference);
    return shell::Properties::instance().useSound && (choice.empty() || choice == "true");
}

} // namespace

// The zero delays are never waited for as such: each timer gets its real pause from
// resetWithTime().
SoundManager::SoundManager()
    : _nextMusicScheduled(this, &SoundManager::playNextTrack, 0ms),
      _nextAmbientScheduled(this, &SoundManager::tryAmbient, 0ms) {}

void SoundManager::resetGameSounds() {
    platform::Audio::instance().stopAll();
    // Fading stops before the channel is dropped, because the fade steps use the channel without a
    // check. The two switches and the music intervals are left as they are.
    stopFading();
    _nextMusicScheduled.stop();
    _music = nullptr;
    _musicChannel = nullptr;
    _currentBGMusicKey.clear();
    _loopMusic = false;
    _isMusicPlaying = false;

    _nextAmbientScheduled.stop();
    _ambientSfx = nullptr;
    _ambientChannel = nullptr;
    _ambientKey.clear();
    _loopAmbient = false;
    _ambientInterval = 0;

    _soundsPlaying.clear();
}

void SoundManager::setMinMaxMusicInterval(int minSeconds, int maxSeconds) {
    _musicMinInterval = minSeconds;
    _musicMaxInterval = maxSeconds;
}

const Strings* SoundManager::filesOf(std::string_view key) const {
    const SoundFile* row = find(key);
    // Popups that come before any content have no sounds to miss.
    if (!row && !items().empty())
        Log::error("Sounds jacked");
    return row && !row->filelist.empty() ? &row->filelist : nullptr;
}

bool SoundManager::isLooped(const std::string& key) const {
    const SoundFile* row = find(key);
    if (!row)
        Log::warn(" the sound file for " + key + " is missing from data");
    return row && row->isLooped();
}

double SoundManager::backgroundChance() {
    return std::generate_canonical<double, 32>(_backgroundChance);
}

// Scales the chance to an index: with three names, 0.7 gives 2.1 and so index 2. The upper limit
// catches a chance that rounds up to 1.0, which would give 3. The list must not be empty, or the
// size minus one would wrap around.
const std::string& SoundManager::anyTrackOf(const Strings& names) {
    const auto index = static_cast<std::size_t>(backgroundChance() * static_cast<double>(names.size()));
    return names[std::min(index, names.size() - 1)];
}

std::string SoundManager::pickFile(std::string_view key) const {
    const Strings* files = filesOf(key);
    return files ? addressOf(anyOf(*files)) : std::string();
}

// Returns null when sounds are off, when the key has no usable file, or when no channel could be
// had, so the caller must check before using the result.
SoundManager::Channel SoundManager::playSound(std::string_view key, double startTime, int loops,
                                              double volume, loading::ResourceCallback loadListener) {
    if (!_isSoundEnabled)
        return nullptr;
    const std::string address = pickFile(key);
    if (address.empty())
        return nullptr;

    const SoundPtr sound = load(address, std::move(loadListener));
    Channel channel = sound->play(startTime, loops, volume);
    // An effect that was heard to its end, or stopped, needs no stopping, and its sound may be let go.
    std::erase_if(_soundsPlaying, [](const auto& entry) { return !entry.second->playing(); });
    if (channel) {
        _soundsPlaying[sound] = channel;
        // The listener holds the sound weakly, so it does not keep it alive. The same sound may
        // have been played again meanwhile: when the first channel ends while the second still
        // plays, the entry belongs to the second and must stay.
        channel->once(SOUND_COMPLETE, this, [this, effect = std::weak_ptr(sound), ended = channel.get()] {
            const auto newest = _soundsPlaying.find(effect.lock());
            if (newest != _soundsPlaying.end() && newest->second.get() == ended)
                _soundsPlaying.erase(newest);
        });
    }
    return channel;
}

// Starts a track at full volume when there has been none yet, and otherwise queues it and fades
// the old one out. The key is kept even when no track is found, and the present music then goes
// on.
void SoundManager::setBackgroundMusic(std::string_view key, bool playFirst) {
    _currentBGMusicKey = std::string(key);
    const std::string address = chooseTrack(playFirst);
    if (address.empty())
        return;

    // A pause that is still running would otherwise end in a second change of track.
    _nextMusicScheduled.stop();
    if (_musicChannel) {
        _queuedBgMusic.push_back(address);
        Clock::removeEnterFrameCallBack({this, &SoundManager::fadeIn});
        Clock::addEnterFrameCallBack({this, &SoundManager::fadeOut});
    } else {
        loadTrack(address);
        startTrack(1);
    }
}

// Avoids the track played last and, when files must be loaded already, those not in the cache.
// With a, b and c listed and a played last, playFirst gives b; otherwise the choice falls between
// b and c.
std::string SoundManager::chooseTrack(bool playFirst) {
    const Strings* files = filesOf(_currentBGMusicKey);
    if (!files)
        return {};

    Strings candidates;
    for (const std::string& name : *files) {
        if (name == _prevMusicPlayed || (_fileLoadedMandatory && !loading::CMS::isAssetCached(pathOf(name))))
            continue;
        if (addressOf(name).empty())
            continue;
        candidates.push_back(name);
        if (playFirst)
            break;
    }
    // Nothing is left when, for example, the only file was also the last one played. Repeating it
    // is better than silence, so the conditions are dropped.
    if (candidates.empty())
        return addressOf(playFirst ? files->front() : anyTrackOf(*files));

    _prevMusicPlayed = anyTrackOf(candidates);
    return addressOf(_prevMusicPlayed);
}

void SoundManager::loadTrack(const std::string& address) {
    _loopMusic = isLooped(_currentBGMusicKey);
    _music = load(address);
}

void SoundManager::startTrack(double volume) {
    if (!_isMusicEnabled || !_music)
        return;
    if (shell::Properties::instance().onAndroid())
        extensions::WrenloExtensionContext::instance().audioGainFocus();

    // The track is played once even for a looped key; onTrackEnded() does the repeating, with a
    // pause and a new choice.
    Channel channel = _music->play(0, 0, volume);
    // A track that gets no channel counts as ended, so a looped key tries again after its pause.
    if (!channel)
        return onTrackEnded();
    _isMusicPlaying = true;
    _musicChannel = std::move(channel);
    _musicChannel->once(SOUND_COMPLETE, this, &SoundManager::onTrackEnded);
}

void SoundManager::resumeMusic() {
    // A change of track that came while the music was off is made now, and without its fade.
    const bool trackWaits = !_queuedBgMusic.empty();
    stopFading();
    // Of several changes made while the music was off, only the latest matters; the older ones are
    // discarded with the queue.
    if (trackWaits)
        loadTrack(_queuedBgMusic.back());
    _queuedBgMusic.clear();
    if (trackWaits || _loopMusic)
        startTrack(1);
}

void SoundManager::onTrackEnded() {
    if (_loopMusic) {
        // Counts whole seconds with both ends included: for 10 to 20 there are 11 choices, and a
        // chance of 0.5 gives floor(5.5) + 10 = 15 seconds. The cast comes first, so the
        // subtraction is done in double and cannot overflow an int.
        const double choices = static_cast<double>(_musicMaxInterval) - _musicMinInterval + 1;
        const double pauseSeconds = std::floor(backgroundChance() * choices) + _musicMinInterval;
        _nextMusicScheduled.resetWithTime(Millis(pauseSeconds * 1000));
    }
    // Must be cleared before tryAmbient(), which does nothing while music counts as playing.
    _isMusicPlaying = false;
    tryAmbient();
}

void SoundManager::playNextTrack() {
    setBackgroundMusic(_currentBGMusicKey);
}

// Runs once a frame. From full volume 34 steps of 0.03 reach zero, the last one cut off at 0, and
// the frame after that changes the track.
void SoundManager::fadeOut() {
    if (_musicChannel->volume() > 0)
        return _musicChannel->setVolume(std::max(_musicChannel->volume() - FADE_RATE, 0.0));

    stopFading();
    _musicChannel->stop();
    // With the music off the queue is left as it is, for resumeMusic() to take up.
    if (!_isMusicEnabled || _queuedBgMusic.empty())
        return;

    // The old track may have ended by itself during the fade, and asked for a successor.
    _nextMusicScheduled.stop();
    loadTrack(_queuedBgMusic.front());
    _queuedBgMusic.pop_front();
    // The new track starts unheard, and fadeIn() raises it from the next frames on.
    startTrack(0);
    Clock::addEnterFrameCallBack({this, &SoundManager::fadeIn});
}

void SoundManager::fadeIn() {
    if (_musicChannel->volume() < 1)
        _musicChannel->setVolume(std::min(_musicChannel->volume() + FADE_RATE, 1.0));
    else
        stopFading();
}

void SoundManager::stopFading() {
    Clock::removeEnterFrameCallBack({this, &SoundManager::fadeOut});
    Clock::removeEnterFrameCallBack({this, &SoundManager::fadeIn});
}

void SoundManager::setAmbientSfx(std::string_view key, int interval) {
    _ambientKey = key;
    _loopAmbient = isLooped(_ambientKey);
    _ambientInterval = interval;
    if (loadAmbient())
        tryAmbient();
}

// Draws a file for the ambient key and loads it. On failure the sound loaded before stays in
// place, and the result tells the caller not to start it anew.
bool SoundManager::loadAmbient() {
    const Strings* files = filesOf(_ambientKey);
    const std::string address = files ? addressOf(anyTrackOf(*files)) : std::string();
    if (!address.empty())
        _ambientSfx = load(address);
    return !address.empty();
}

void SoundManager::tryAmbient() {
    if (_isMusicPlaying || !_isSoundEnabled || !_ambientSfx)
        return;
    // The old channel is stopped first, so two ambient sounds never overlap.
    stop(_ambientChannel);
    _ambientChannel = _ambientSfx->play(0, _loopAmbient ? ENDLESS : 0);
    // Only a sound that is not looped needs the listener, which arranges the next one; an endless
    // one goes on until it is stopped.
    if (_ambientChannel && !_loopAmbient)
        _ambientChannel->once(SOUND_COMPLETE, this, &SoundManager::onAmbientEnded);
}

void SoundManager::onAmbientEnded() {
    // The next file is loaded before the wait. The wait is a random part of the interval in
    // milliseconds: 60000 with a chance of 0.25 gives 15 seconds.
    if (!_ambientKey.empty() && loadAmbient())
        _nextAmbientScheduled.resetWithTime(Millis(backgroundChance() * _ambientInterval));
}

void SoundManager::setSoundPlaying(bool on) {
    // A switch that is already in the wanted position does nothing, so repeated calls do not
    // restart the ambient sound.
    if (std::exchange(_isSoundEnabled, on) == on)
        return;
    if (on)
        return tryAmbient();

    stop(_ambientChannel);
    for (const auto& [sound, channel] : _soundsPlaying)
        channel->stop();
}

void SoundManager::setMusicPlaying(bool on) {
    if (std::exchange(_isMusicEnabled, on) == on)
        return;
    if (on)
        return resumeMusic();

    _isMusicPlaying = false;
    // The stopped channel is kept, so a change of track made while the music is off goes to the
    // queue and is found there by resumeMusic().
    stop(_musicChannel);
    tryAmbient();
    if (shell::Properties::instance().onAndroid())
        extensions::WrenloExtensionContext::instance().audioAbandonFocus();
}

void SoundManager::killSound() {
    // In this order, or the end of the music would start the ambient sound.
    setSoundPlaying(false);
    setMusicPlaying(false);
}

void SoundManager::restoreSounds() {
    // The music comes first: once a track plays, switching the other sounds on does not start the
    // ambient sound over it.
    setMusicPlaying(playerWants(MUSIC_ENABLED_PROP));
    setSoundPlaying(playerWants(SFX_ENABLED_PROP));
}

void SoundManager::setAppBackgrounded(bool backgrounded) {
    if (backgrounded)
        killSound();
    else
        restoreSounds();
}

} // namespace mirel::sound
