#include "platform/Audio.h"

#include "platform/FrameLoop.h"
#include "platform/Time.h"

#include <SDL.h>
#include <dlfcn.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <mutex>

namespace mirel::platform {
namespace {

constexpr double FRAMES_PER_MS = Audio::SAMPLE_RATE / 1000.0;
constexpr std::size_t MAX_SOUND_FRAMES = std::size_t{Audio::SAMPLE_RATE} * 60 * 15;
constexpr int DEVICE_BUFFER_FRAMES = 1024;
/// What a sound is decoded and converted in at a time. The converter's output depends on the sizes it is
/// given when it changes the rate, so that a sound decoded whole and one decoded as it plays sound the same.
constexpr int DECODED_PIECE_FRAMES = 16384;
/// Longer sounds are decoded as they play, not kept decoded: a minute of music holds 10 MB of samples.
constexpr std::size_t STREAMED_FROM_FRAMES = std::size_t{Audio::SAMPLE_RATE} * 5;

/// A change of volume is spread over about 6 ms, because a step would click.
constexpr float GAIN_STEP = 1.0f / 256;

/// The sound library of Linux writes a line to the console for each thing it tries and misses, eight on a
/// machine with no sound card. Why no sound plays is told once, by the failure of the device. The library
/// is the one that SDL loads; where it is not there, there is nothing to quieten.
extern "C" void ignoreSoundLibraryError(const char*, int, const char*, int, const char*, ...) {}

void quietenSoundLibrary() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return;
    if (auto* setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(library, "snd_lib_error_set_handler")))
        setHandler(&ignoreSoundLibraryError);
}

void closeDevice(unsigned device) {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

/// Interleaved stereo at the mixer's rate.
using Pcm = std::vector<std::int16_t>;

/// Guards whatever the sound card's thread reads: the channels, and whether their sounds are loaded.
std::unique_lock<std::mutex> lockMixer() {
    static std::mutex mutex;
    return std::unique_lock(mutex);
}

double clampVolume(double volume) {
    return volume > 0 ? std::min(volume, 1.0) : 0;
}

} // namespace

/// An audio file in memory, decoded a piece at a time into interleaved stereo at the mixer's rate: read whole
/// at once, with the converter's copies of it, it held several times the samples' size beside them.
class AudioFile {
public:
    explicit AudioFile(std::shared_ptr<const std::string> bytes) : _bytes(std::move(bytes)) {
        SF_VIRTUAL_IO access{length, seek, readBytes, nullptr, tell};
        _file = sf_open_virtual(&access, SFM_READ, &_info, this);
        const auto limit = static_cast<sf_count_t>(MAX_SOUND_FRAMES);
        if (!_file || _info.channels > 2 || _info.samplerate <= 0 || _info.frames <= 0 ||
            _info.frames > limit)
            return;
        const sf_count_t count = _info.frames * Audio::SAMPLE_RATE / _info.samplerate;
        _frames = count <= limit ? count : 0;
    }
    ~AudioFile() {
        if (_file)
            sf_close(_file);
    }
    AudioFile(const AudioFile&) = delete;

    /// At the mixer's rate; 0 for what cannot be played.
    std::size_t frames() const { return _frames; }

    /// Writes the next `count` frames or those left, and says how many.
    std::size_t read(std::int16_t* target, std::size_t count) {
        count = std::min(count, _frames - _taken);
        std::size_t done = 0;
        while (done < count) {
            // Asked of no converter, the library would keep an error in storage of its own for this thread,
            // which it never lets go of on a thread that it did not make.
            const int got = _converter ? SDL_AudioStreamGet(_converter.get(), target + 2 * done,
                                                            static_cast<int>((count - done) * FRAME_BYTES))
                                       : 0;
            if (got > 0)
                done += static_cast<std::size_t>(got) / FRAME_BYTES;
            else if (!convertPiece())
                break;
        }
        _taken += done;
        return done;
    }

private:
    static constexpr std::size_t FRAME_BYTES = 2 * sizeof(std::int16_t);

    /// Hands the converter the next piece; false once there is none.
    bool convertPiece() {
        if (_flushed || _frames == 0)
            return false;
        if (!_converter) {
            _converter.reset(SDL_NewAudioStream(AUDIO_F32SYS, _info.channels, _info.samplerate, AUDIO_S16SYS,
                                                2, Audio::SAMPLE_RATE));
            _piece.resize(std::size_t{DECODED_PIECE_FRAMES} * _info.channels);
        }
        const auto bytes = [&](sf_count_t frames) {
            return static_cast<int>(frames * _info.channels * sizeof(float));
        };
        if (_read < _info.frames) {
            const sf_count_t count = sf_readf_float(_file, _piece.data(), DECODED_PIECE_FRAMES);
            if (count > 0) {
                _read += count;
                SDL_AudioStreamPut(_converter.get(), _piece.data(), bytes(count));
                return true;
            }
        }
        // A converter that changes the rate holds back the end of what it was given until the samples after
        // it come, and its flush lets go of that only when the last piece was smaller than a buffer of its
        // own: silence follows instead, and what is made of it is not taken.
        if (_info.samplerate != Audio::SAMPLE_RATE) {
            std::ranges::fill(_piece, 0.0f);
            SDL_AudioStreamPut(_converter.get(), _piece.data(), bytes(DECODED_PIECE_FRAMES));
        }
        SDL_AudioStreamFlush(_converter.get());
        _flushed = true;
        return true;
    }

    static AudioFile& of(void* self) { return *static_cast<AudioFile*>(self); }
    static sf_count_t length(void* self) { return of(self)._bytes->size(); }
    static sf_count_t tell(void* self) { return of(self)._position; }

    static sf_count_t seek(sf_count_t offset, int whence, void* self) {
        const sf_count_t origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? tell(self) : length(self);
        return of(self)._position = std::clamp<sf_count_t>(origin + offset, 0, length(self));
    }

    static sf_count_t readBytes(void* target, sf_count_t count, void* self) {
        count = of(self)._bytes->copy(static_cast<char*>(target), count, tell(self));
        of(self)._position += count;
        return count;
    }

    std::shared_ptr<const std::string> _bytes;
    sf_count_t _position = 0;
    SF_INFO _info{};
    SNDFILE* _file = nullptr;
    std::size_t _frames = 0;
    std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> _converter{nullptr, SDL_FreeAudioStream};
    std::vector<float> _piece;
    sf_count_t _read = 0;
    std::size_t _taken = 0;
    bool _flushed = false;
};

/// A sound of up to 5 s is decoded whole as it is first played: with a sound card beside the game, since a
/// long one would cost a frame, and without one when somebody listens, which as a rule is never. A longer one
/// (music, the ambient loops) is decoded as it plays, by each of its channels.
struct Sound::Samples {
    std::shared_ptr<const std::string> bytes;
    std::size_t frames;
    std::shared_future<Pcm> pcm;

    bool streamed() const { return frames > STREAMED_FROM_FRAMES; }
    bool decoding() const { return pcm.valid() && pcm.wait_for(0s) == std::future_status::timeout; }

    /// Under the mixer's lock.
    void decodeOnce() {
        if (streamed() || pcm.valid())
            return;
        const auto when = Audio::instance().hasDevice() ? std::launch::async : std::launch::deferred;
        pcm = std::async(when, [bytes = bytes] {
            AudioFile file(bytes);
            Pcm whole(file.frames() * 2);
            file.read(whole.data(), file.frames());
            return whole;
        });
    }
};

Sound::Sound(std::string url) : _url(std::move(url)) {}

Sound::~Sound() = default;

Result<void> Sound::load(std::string bytes) {
    auto shared = std::make_shared<const std::string>(std::move(bytes));
    const auto frames = AudioFile(shared).frames();
    if (frames == 0) {
        fail();
        return Failure{"not a sound that can be played"};
    }
    const auto lock = lockMixer();
    _samples.reset(new Samples{std::move(shared), frames, {}});
    if (_plays > 0)
        _samples->decodeOnce();
    return {};
}

void Sound::fail() {
    const auto lock = lockMixer();
    _failed = true;
}

double Sound::length() const {
    return _samples ? _samples->frames / FRAMES_PER_MS : 0;
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int loops, double volume) const {
    auto& audio = Audio::instance();
    if (audio.playingCount() >= Audio::MAX_CHANNELS)
        return nullptr;
    auto channel = create<SoundChannel>(shared_from_this(), startMs, loops, volume);
    ++_plays;
    _lastStartMs = Time::uptimeMs();
    const auto lock = lockMixer();
    if (_samples)
        _samples->decodeOnce();
    audio._channels.push_back(channel);
    return channel;
}

bool Sound::playing() const {
    const auto lock = lockMixer();
    return std::ranges::any_of(Audio::instance()._channels, [this](const auto& channel) {
        return channel->_sound.get() == this && channel->_state == SoundChannel::State::PLAYING;
    });
}

SoundChannel::SoundChannel(std::shared_ptr<const Sound> sound, double startMs, int loops, double volume)
    : _sound(std::move(sound)), _startFrame(std::max<std::int64_t>(toInt64(startMs * FRAMES_PER_MS), 0)),
      _frame(_startFrame), _playsLeft(std::max(loops, 1)), _volume(clampVolume(volume)), _gain(_volume) {}

SoundChannel::~SoundChannel() = default;

void SoundChannel::setVolume(double volume) {
    const auto lock = lockMixer();
    _volume = clampVolume(volume);
}

bool SoundChannel::playing() const {
    const auto lock = lockMixer();
    return _state == State::PLAYING;
}

void SoundChannel::stop() {
    const auto lock = lockMixer();
    _state = State::STOPPED;
}

void SoundChannel::mixInto(float* output, std::size_t frames) {
    if (_sound->_failed)
        _state = State::STOPPED;
    const auto* samples = _sound->_samples.get();
    if (!samples || samples->decoding())
        return;

    while (_state == State::PLAYING && frames > 0) {
        const auto count = std::min(frames, samples->frames - std::min(_frame, samples->frames));
        if (output && count > 0) {
            if (samples->streamed())
                addStreamed(output, count);
            else
                addSamples(&samples->pcm.get()[_frame * 2], output, count);
            output += count * 2;
        }
        frames -= count;
        _frame += count;
        if (_frame < samples->frames)
            break;
        if (--_playsLeft == 0 || count == 0)
            _state = State::ENDED;
        else
            _frame = _startFrame;
    }
}

void SoundChannel::addStreamed(float* output, std::size_t frames) {
    // Frames mixed unheard, before a sound card took over, are decoded to be passed over; a new play from
    // the start decodes anew, as the converter's output depends on all it was given before.
    if (!_stream || _streamedFrame > _frame) {
        _stream = std::make_unique<AudioFile>(_sound->_samples->bytes);
        _streamedFrame = 0;
    }
    constexpr std::size_t PIECE = DEVICE_BUFFER_FRAMES;
    std::int16_t piece[2 * PIECE];
    while (_streamedFrame < _frame) {
        const auto skipped = _stream->read(piece, std::min(PIECE, _frame - _streamedFrame));
        if (skipped == 0)
            return;
        _streamedFrame += skipped;
    }
    while (frames > 0) {
        const auto count = _stream->read(piece, std::min(PIECE, frames));
        if (count == 0)
            return;
        addSamples(piece, output, count);
        output += count * 2;
        frames -= count;
        _streamedFrame += count;
    }
}

void SoundChannel::addSamples(const std::int16_t* source, float* output, std::size_t frames) {
    for (std::size_t i = 0; i < frames * 2; i += 2) {
        _gain += std::clamp(static_cast<float>(_volume) - _gain, -GAIN_STEP, GAIN_STEP);
        output[i] += source[i] * _gain / 32768;
        output[i + 1] += source[i + 1] * _gain / 32768;
    }
}

Result<unsigned> Audio::openPausedDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return Failure{SDL_GetError()};

    SDL_AudioSpec wanted{};
    wanted.freq = SAMPLE_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = DEVICE_BUFFER_FRAMES;
    wanted.userdata = this;
    wanted.callback = [](void* self, Uint8* buffer, int bytes) {
        std::memset(buffer, 0, bytes);
        static_cast<Audio*>(self)->mix(reinterpret_cast<float*>(buffer), bytes / (2 * sizeof(float)));
    };
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, SDL_FALSE, &wanted, nullptr, 0);
    if (!device) {
        Failure failure{SDL_GetError()};
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return failure;
    }
    return device;
}

Audio::~Audio() {
    if (_opening.valid())
        if (const auto opened = _opening.get())
            closeDevice(*opened);
    if (_device)
        closeDevice(_device);
}

void Audio::onCreated() {
    _mixedFrames = toInt64(Time::uptimeMs() * FRAMES_PER_MS);
    FrameLoop::instance().add(Phase::Poll, {this, &Audio::onFrame});
}

Result<void> Audio::openDevice() {
    if (_device || _opening.valid())
        return {};
    quietenSoundLibrary();
    const auto device = openPausedDevice();
    if (!device)
        return device.failure();
    _device = *device;
    SDL_PauseAudioDevice(_device, SDL_FALSE);
    return {};
}

void Audio::openDeviceAside(Callback<void(const Result<void>&)> onOpened) {
    if (_device || _opening.valid())
        return;
    quietenSoundLibrary();
    _onOpened = std::move(onOpened);
    _opening = std::async(std::launch::async, [this] {
        auto device = openPausedDevice();
        // The sound library keeps its error text per thread; a thread it did not make must give it back.
        SDL_TLSCleanup();
        return device;
    });
}

void Audio::adoptOpenedDevice() {
    using namespace std::chrono_literals;
    if (!_opening.valid() || _opening.wait_for(0s) != std::future_status::ready)
        return;
    const auto device = _opening.get();
    if (device) {
        _device = *device;
        SDL_PauseAudioDevice(_device, SDL_FALSE);
    }
    const Result<void> opened = device ? Result<void>() : device.failure();
    FrameLoop::instance().guarded([&] { std::exchange(_onOpened, nullptr)(opened); });
}

void Audio::stopAll() {
    for (const auto& channel : _channels)
        channel->stop();
}

std::size_t Audio::playingCount() const {
    return std::ranges::count_if(_channels, &SoundChannel::playing);
}

std::vector<float> Audio::takeRecording() {
    return std::exchange(_recorded, {});
}

void Audio::onFrame() {
    adoptOpenedDevice();
    if (!_device)
        runSilently();

    for (const auto& channel : std::vector(_channels)) {
        if (channel->playing())
            continue;
        {
            const auto lock = lockMixer();
            std::erase(_channels, channel);
        }
        // Whoever holds on to a channel that was heard, as the music's does, does not hold its decoder too.
        channel->_stream.reset();
        if (channel->_state == SoundChannel::State::ENDED)
            FrameLoop::instance().guarded([&] { channel->dispatchEvent(SoundChannel::SOUND_COMPLETE); });
    }
}

void Audio::runSilently() {
    const std::size_t now = toInt64(Time::uptimeMs() * FRAMES_PER_MS);
    const auto frames = std::min(now - std::min(now, std::exchange(_mixedFrames, now)), MAX_SOUND_FRAMES);
    if (!_recording)
        return mix(nullptr, frames);
    const auto start = _recorded.size();
    _recorded.resize(start + frames * 2);
    mix(_recorded.data() + start, frames);
}

void Audio::mix(float* output, std::size_t frames) {
    const auto lock = lockMixer();
    for (const auto& channel : _channels)
        channel->mixInto(output, frames);
    for (std::size_t i = 0; output && i < frames * 2; ++i)
        output[i] = std::clamp(output[i] * _globalVolume, -1.0f, 1.0f);
}

void Audio::setGlobalVolume(double volume) {
    const auto lock = lockMixer();
    _globalVolume = static_cast<float>(std::clamp(volume, 0.0, 1.0));
}

} // namespace mirel::platform
