#pragma once

#include "base/Events.h"
#include "base/Instances.h"
#include "base/Result.h"

#include <cstddef>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace mirel::platform {

class AudioFile;
class Sound;

/// One playing of a sound. It plays on when nobody holds it.
class SoundChannel : public EventDispatcher {
public:
    /// Sent when the sound has played to its end; not after `stop`, nor for a sound that failed to load.
    static constexpr std::string_view SOUND_COMPLETE = "soundComplete";

    SoundChannel(std::shared_ptr<const Sound> sound, double startMs, int loops, double volume);
    ~SoundChannel() override;

    /// From 0 to 1.
    double volume() const { return _volume; }
    void setVolume(double volume);

    bool playing() const;
    void stop();

private:
    friend class Audio;
    friend class Sound;
    enum class State { PLAYING, ENDED, STOPPED };

    /// Adds the next `frames` to `output`, or only moves on when there is none.
    void mixInto(float* output, std::size_t frames);
    void addSamples(const std::int16_t* source, float* output, std::size_t frames);
    /// Decodes the next `frames` of a sound too long to be kept decoded and adds them.
    void addStreamed(float* output, std::size_t frames);

    std::shared_ptr<const Sound> _sound;
    std::size_t _startFrame;
    std::size_t _frame;
    int _playsLeft;
    double _volume;
    float _gain;
    State _state = State::PLAYING;
    /// Where the sound is decoded to, for a long one.
    std::unique_ptr<AudioFile> _stream;
    std::size_t _streamedFrame = 0;
};

/// A piece of audio: MP3, Ogg Vorbis, FLAC or WAV, told apart by content. It can be played before its bytes
/// have arrived, and is then heard as soon as they have. Make it with `std::make_shared`.
class Sound : public std::enable_shared_from_this<Sound> {
public:
    explicit Sound(std::string url = {});
    ~Sound();

    /// Gives the sound its bytes, once. Bytes that are no audio fail it.
    Result<void> load(std::string bytes);

    /// The bytes will never come: the sound's channels stop.
    void fail();

    const std::string& url() const { return _url; }
    bool loaded() const { return _samples != nullptr; }

    /// In milliseconds; 0 until loaded.
    double length() const;

    /// How often it was started, and when last, by `Time::uptimeMs` (0 before the first).
    std::size_t plays() const { return _plays; }
    double lastStartMs() const { return _lastStartMs; }
    /// Whether one of its channels is still to be heard.
    bool playing() const;

    /// Plays `loops` times (0 and 1 both mean once), each time from `startMs`. Null when all channels are
    /// busy.
    std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 0, double volume = 1) const;

private:
    friend class SoundChannel;
    struct Samples;

    std::string _url;
    std::unique_ptr<Samples> _samples;
    bool _failed = false;
    mutable std::size_t _plays = 0;
    mutable double _lastStartMs = 0;
};

/// The mixer. Without a device, sounds run silently on the game's clock and still end on time.
class Audio : public Tracked, public Singleton<Audio> {
public:
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr std::size_t MAX_CHANNELS = 32;

    ~Audio() override;

    /// Starts sending the mix to the sound card. The game runs on without one.
    Result<void> openDevice();
    /// The same on a thread of its own, so that the start does not wait for the sound system to look for a
    /// card (a tenth of a second where there is none). Meanwhile the mix runs silently on the game's clock;
    /// a frame takes the device over once it is open, and tells `onOpened` how it went.
    void openDeviceAside(Callback<void(const Result<void>&)> onOpened);
    bool hasDevice() const { return _device != 0; }

    void stopAll();
    std::size_t playingCount() const;

    /// Scales the whole mix, from 0 (silent, as a phone set to silent) to 1.
    double globalVolume() const { return _globalVolume; }
    void setGlobalVolume(double volume);

    /// Without a device: from now on keeps what would have been heard, for `takeRecording`.
    void startRecording() { _recording = true; }

    /// The mix since the last call, left and right samples alternating, each from -1 to 1.
    std::vector<float> takeRecording();

private:
    friend class Sound;

    void onCreated() override;
    void onFrame();
    /// Paused, and fed from the mix once it plays.
    Result<unsigned> openPausedDevice();
    /// Takes over the device that `openDeviceAside` opened, once it is there.
    void adoptOpenedDevice();
    void runSilently();
    void mix(float* output, std::size_t frames);

    std::vector<std::shared_ptr<SoundChannel>> _channels;
    unsigned _device = 0;
    std::future<Result<unsigned>> _opening;
    Callback<void(const Result<void>&)> _onOpened;
    std::size_t _mixedFrames = 0;
    bool _recording = false;
    std::vector<float> _recorded;
    float _globalVolume = 1;
};

} // namespace mirel::platform
