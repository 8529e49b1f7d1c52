/*
 * Renders a score to mono samples. Each note is played as a sum of decaying sines or as filtered
 * noise, shaped by its instrument's attack and release, and added in at its start time.
 * Reverberation follows when the score asks for room, and the whole is scaled to the score's peak
 * last, so the levels of notes matter only relative to each other.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <tuple>

namespace mirel::bake {

struct Instrument {
    struct Partial {
        double ratio;
        double level;
        double decay; ///< per second
    };

    std::string_view name;
    double attack;  ///< seconds
    double release; ///< seconds
    double vibrato; ///< share of the pitch
    // Slots that an initialiser leaves out are zero; their level of 0 ends the loop in
    // playPartials before its first sample.
    Partial partials[4];
    /// Above 0 the instrument is noise in a band this wide (in pitches) that decays as the first partial.
    double noiseWidth = 0;
};

namespace {

using Samples = std::vector<float>;

constexpr double TURN = 2 * std::numbers::pi;
constexpr double VIBRATO_HZ = 5;
constexpr double ROOM_SECONDS = 1.2;
/// Buttons start their sounds 25 ms in, which must not cut into an attack.
constexpr double LEAD_IN_SECONDS = 0.025;

constexpr Instrument INSTRUMENTS[] = {
    {"harp", 0.004, 0.7, 0, {{1, 1, 2.2}, {2, 0.35, 3.8}, {3, 0.14, 6}, {4, 0.05, 9}}},
    {"bell", 0.003, 0.8, 0, {{1, 1, 3}, {2, 0.12, 5}, {4.02, 0.08, 10}}},
    {"marimba", 0.003, 0.2, 0, {{1, 1, 9}, {3.93, 0.16, 32}}},
    {"wood", 0.002, 0.05, 0, {{1, 1, 45}, {2.57, 0.3, 80}}},
    {"drum", 0.004, 0.1, 0, {{1, 1, 16}, {1.6, 0.3, 28}}},
    {"bass", 0.015, 0.3, 0, {{1, 1, 1.3}, {2, 0.4, 2.2}, {3, 0.1, 4}}},
    {"flute", 0.06, 0.16, 0.004, {{1, 1, 0.35}, {2, 0.2, 0.5}, {3, 0.06, 0.8}}},
    {"pad", 0.7, 1.0, 0.001, {{1, 1, 0.1}, {1.004, 0.6, 0.1}, {2, 0.15, 0.3}}},
    {"whistle", 0.012, 0.03, 0.01, {{1, 1, 3}, {2, 0.04, 6}}},
    {"rustle", 0.03, 0.1, 0, {{1, 1, 7}}, 0.7},
    {"wind", 1.6, 2.0, 0, {{1, 1, 0}}, 0.45},
};

// Drops the fraction: the lead-in of 0.025 s is 1102.5 samples and becomes 1102.
size_t toSamples(double seconds) {
    return static_cast<size_t>(seconds * SAMPLE_RATE);
}

/// Rises from 0 to 1 without a corner, which would click.
double ease(double x) {
    x = std::clamp(x, 0.0, 1.0);
    // The slope is 0 at both ends. A quarter of the way in, the result is 0.0625 * 2.5, about
    // 0.156.
    return x * x * (3 - 2 * x);
}

/// The pitch at a sample, in radians per sample.
double pitchAt(const Note& note, size_t sample) {
    const double time = static_cast<double>(sample) / SAMPLE_RATE;
    // A glide from 440 to 880 Hz is at 660 halfway through the length. The cap at 1 holds the
    // final pitch while the note rings on through its release.
    double hz = std::lerp(note.fromHz, note.toHz, std::min(time / note.length, 1.0));
    // The vibrato grows in over the first third of a second instead of starting at full depth.
    if (note.instrument->vibrato > 0)
        hz *= 1 + note.instrument->vibrato * ease(time * 3) * std::sin(TURN * VIBRATO_HZ * time);
    return TURN * hz / SAMPLE_RATE;
}

void playPartials(const Note& note, Samples& out) {
    for (const auto& partial : note.instrument->partials) {
        // A sine above half the sample rate would fold back as a false lower tone. For a harp note
        // at 6000 Hz the fourth partial, at 24000, is left out and the third, at 18000, still
        // sounds.
        if (std::max(note.fromHz, note.toHz) * partial.ratio > SAMPLE_RATE / 2.0)
            continue;
        // The factor for one sample: after a second of them a decay of 2.2 leaves about 0.11 of
        // the level.
        const double fade = std::exp(-partial.decay / SAMPLE_RATE);
        double phase = 0;
        double level = partial.level;
        for (size_t i = 0; i < out.size() && level > 1e-4; ++i) {
            out[i] += static_cast<float>(level * std::sin(phase));
            // The phase is summed step by step, since computing it from the current pitch and the
            // time would make it jump while the pitch moves.
            phase += pitchAt(note, i) * partial.ratio;
            level *= fade;
        }
    }
}

/// White noise through a resonant band-pass filter, smoothed once more to take the hiss off.
void playNoise(const Note& note, Samples& out) {
    // The default seed gives each noise note the same random sequence, on which the repeatability
    // of a score rests.
    std::minstd_rand random;
    const double fade = std::exp(-note.instrument->partials[0].decay / SAMPLE_RATE);
    double level = 1;
    double low = 0;
    double band = 0;
    double smooth = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        // The cap, about 6300 Hz, keeps the filter below it stable; higher notes sound as if they
        // were at that pitch.
        const double pitch = std::min(pitchAt(note, i), 0.9);
        const double noise = 2.0 * static_cast<double>(random()) / std::minstd_rand::max() - 1;
        // A two-stage filter: low follows the band, and band takes the noise less low and less its
        // own damping. A smaller noiseWidth damps less, so the tone is narrower and clearer.
        low += pitch * band;
        band += pitch * (noise - low - note.instrument->noiseWidth * band);
        smooth += pitch * (band - smooth);
        // The band widens with the pitch and lets more noise through; dividing by the root evens
        // the loudness out. The pitch must be above 0 here.
        out[i] = static_cast<float>(smooth * level / std::sqrt(pitch));
        level *= fade;
    }
}

Samples play(const Note& note) {
    const Instrument& instrument = *note.instrument;
    Samples out(toSamples(note.length + instrument.release));
    if (instrument.noiseWidth > 0)
        playNoise(note, out);
    else
        playPartials(note, out);

    const size_t attack = toSamples(instrument.attack);
    const size_t release = toSamples(instrument.release);
    for (size_t i = 0; i < std::min(attack, out.size()); ++i)
        out[i] *= static_cast<float>(ease(static_cast<double>(i) / static_cast<double>(attack)));
    // Counts back from the last sample, which gets factor 0, so the note ends in silence. The
    // buffer is as long as the note plus its release, so the index stays inside it for a length of
    // 0 or more.
    for (size_t i = 0; i < release; ++i)
        out[out.size() - 1 - i] *=
            static_cast<float>(ease(static_cast<double>(i) / static_cast<double>(release)));
    return out;
}

Samples mix(const std::vector<Note>& notes) {
    // Music repeats the same few notes, so each is played only once.
    std::map<std::tuple<const Instrument*, double, double, double>, Samples> played;
    Samples out;
    for (const Note& note : notes) {
        // The key leaves out start and level, which do not affect play and are applied below. A
        // new entry is empty, which marks it as not played yet.
        Samples& samples = played[{note.instrument, note.length, note.fromHz, note.toHz}];
        if (samples.empty())
            samples = play(note);
        const size_t start = toSamples(LEAD_IN_SECONDS + note.start);
        out.resize(std::max(out.size(), start + samples.size()));
        for (size_t i = 0; i < samples.size(); ++i)
            out[start + i] += samples[i] * static_cast<float>(note.level);
    }
    return out;
}

/// Adds a few damped echoes whose delays share no factor, so that they blur into a room.
void reverberate(Samples& samples, double share) {
    constexpr size_t DELAYS[] = {1433, 1789, 2143, 2539, 2903};
    // The tail is added first, so that the echoes of the last note have somewhere to ring.
    samples.resize(samples.size() + toSamples(ROOM_SECONDS));
    // Each delay must feed on the dry sound; samples already holds the echoes of the delays before
    // it.
    const Samples dry = samples;
    const auto gain = static_cast<float>(share / std::size(DELAYS));
    for (size_t delay : DELAYS) {
        // Chosen so that repeated echoes fall to a thousandth within ROOM_SECONDS. The delay of
        // 1433 comes round about 37 times in that span and gets a feedback of about 0.83.
        const auto feedback = static_cast<float>(
            std::pow(0.001, static_cast<double>(delay) / static_cast<double>(toSamples(ROOM_SECONDS))));
        Samples echo(dry.size());
        float damped = 0;
        for (size_t i = delay; i < dry.size(); ++i) {
            // This low-pass sits inside the loop, so high tones lose more on each round and fade
            // sooner, as in a real room.
            damped += 0.45f * (dry[i - delay] + feedback * echo[i - delay] - damped);
            echo[i] = damped;
            samples[i] += damped * gain;
        }
    }
}

void normalise(Samples& samples, double peak) {
    float loudest = 0;
    for (float sample : samples)
        loudest = std::max(loudest, std::abs(sample));
    // Silence stays as it is, as there is no peak to divide by.
    if (loudest == 0)
        return;
    for (float& sample : samples)
        sample *= static_cast<float>(peak) / loudest;
}

} // namespace

const Instrument* findInstrument(std::string_view name) {
    // The match is exact, case included. The pointer leads into a static table, so notes may keep
    // it and mix may use it as part of a key.
    const auto* found = std::ranges::find(INSTRUMENTS, name, &Instrument::name);
    return found == std::end(INSTRUMENTS) ? nullptr : found;
}

std::vector<float> synthesise(const Score& score) {
    Samples samples = mix(score.notes);
    if (score.room > 0)
        reverberate(samples, score.room);
    normalise(samples, score.peak);
    return samples;
}

} // namespace mirel::bake
