#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mirel::bake {

constexpr int SAMPLE_RATE = 44100;

/// The tone of a voice. The synthesiser keeps a fixed set of them, found by name.
struct Instrument;

/// Null when no instrument has that name.
const Instrument* findInstrument(std::string_view name);

struct Note {
    const Instrument* instrument = nullptr;
    double start = 0;  ///< seconds
    double length = 0; ///< seconds until the note is let go; it rings on a little after that
    double fromHz = 0;
    double toHz = 0; ///< differs from `fromHz` when the note glides
    double level = 1;
};

/// Everything that makes one sound file.
struct Score {
    std::string name;
    double peak = 0.3; ///< the loudest sample of the result
    double room = 0;   ///< share of reverberation
    std::vector<Note> notes;
};

/// Mono samples at `SAMPLE_RATE`. The same score always gives the same samples.
std::vector<float> synthesise(const Score& score);

} // namespace mirel::bake
