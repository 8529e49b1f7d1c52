/*
 * Reads scores written as text into notes, and encodes samples as MP3. parseScores feeds a reader
 * line by line: a "sound" line starts a score, an instrument line starts a voice in it, and a line
 * that begins with "|" carries the voice on. The reader keeps the tempo and the next note's start
 * between lines, so their order matters. The first bad line ends the reading with its number.
 */
#include "Sounds.h"

#include "base/Numbers.h"
#include "base/Text.h"

#include <cmath>
#include <cstdio>
#include <fmt/format.h>
#include <memory>
#include <sndfile.h>

namespace mirel::bake {

namespace {

constexpr double LONGEST_SECONDS = 600;

double positiveNumber(const std::string& word) {
    const double number = toNumber(word);
    // Written as a negation so that a NaN, which compares false with everything, is refused too.
    if (!(number > 0) || std::isinf(number))
        throw std::invalid_argument(fmt::format("\"{}\" is not a number above 0", word));
    return number;
}

/// "A4" is 440.
double hertzOf(std::string_view pitch) {
    // The place of a letter is its number of semitones above C: D is 2, F is 5 and A is 9.
    constexpr std::string_view OCTAVE = "C.D.EF.G.A.B";
    const bool isAltered = pitch.size() == 3 && (pitch[1] == '#' || pitch[1] == 'b');
    if (pitch.size() != (isAltered ? 3 : 2) || pitch[0] < 'A' || pitch[0] > 'G' || pitch.back() < '0' ||
        pitch.back() > '8')
        throw std::invalid_argument(fmt::format("\"{}\" is not a pitch", pitch));

    // Counted from C4, so "C#5" is 0 + 12 + 1 = 13. That is 4 semitones above A4, which makes
    // about 554.4 Hz.
    int semitone = static_cast<int>(OCTAVE.find(pitch[0])) + 12 * (pitch.back() - '4');
    if (isAltered)
        semitone += pitch[1] == '#' ? 1 : -1;
    return 440 * std::exp2((semitone - 9) / 12.0);
}

/// Takes a file line by line, and throws `invalid_argument` at what it cannot read.
class ScoreReader {
public:
    void readLine(std::string_view line) {
        // A sharp follows its letter, so only a "#" at the start of a word opens a comment.
        Strings words = split(trim(before(" " + std::string(line), " #")), " ");
        std::erase(words, "");
        if (words.empty())
            return;
        if (words[0] == "sound")
            return beginSound(words);

        // A "|" line needs a voice to carry on; right after a "sound" line there is none.
        const bool continues = words[0] == "|" && _voice.instrument;
        if (!continues)
            beginVoice(words);
        for (std::size_t i = continues ? 1 : 2; i < words.size(); ++i)
            if (words[i] != "|")
                addChord(words[i]);
    }

    std::vector<Score> scores;

private:
    void beginSound(const Strings& words) {
        if (words.size() < 2)
            throw std::invalid_argument("a sound needs a name");
        Score& score = scores.emplace_back();
        score.name = words[1];
        // Tempo and voice are cleared so that nothing carries over from the sound before. One
        // second a beat holds until a tempo is given; a tempo of 120 makes it 0.5.
        _secondsPerBeat = 1;
        _voice = {};
        for (std::size_t i = 2; i < words.size(); i += 2) {
            const double value = positiveNumber(pieceAt(words, i + 1));
            if (words[i] == "tempo")
                _secondsPerBeat = 60 / value;
            else if (words[i] == "peak")
                score.peak = std::min(value, 1.0);
            else if (words[i] == "room")
                score.room = value;
            else
                throw std::invalid_argument(fmt::format("unknown setting \"{}\"", words[i]));
        }
    }

    void beginVoice(const Strings& words) {
        if (scores.empty())
            throw std::invalid_argument("a voice needs a \"sound\" line before it");
        // The whole note is replaced, its start included, so a new voice does not wait for the one
        // before it to end.
        _voice = {.instrument = findInstrument(words[0])};
        if (!_voice.instrument)
            throw std::invalid_argument(fmt::format("unknown instrument \"{}\"", words[0]));
        _voice.level = positiveNumber(pieceAt(words, 1));
    }

    void addChord(const std::string& word) {
        const std::string pitches = before(word, ":");
        // At 0.5 seconds a beat, "C4+E4:2" lasts 1 second. Both its notes get the same start, and
        // the next chord begins 1 second later.
        _voice.length = _secondsPerBeat * (contains(word, ":") ? positiveNumber(after(word, ":")) : 1);
        if (_voice.start + _voice.length > LONGEST_SECONDS)
            throw std::invalid_argument("the sound is too long");
        if (pitches != "-") {
            for (const std::string& pitch : split(pitches, "+")) {
                // "C4>G4" slides from one pitch to the other. A plain "C4" is a single piece, both
                // front and back, and so holds its pitch.
                const Strings glide = split(pitch, ">");
                _voice.fromHz = hertzOf(glide.front());
                _voice.toHz = hertzOf(glide.back());
                scores.back().notes.push_back(_voice);
            }
        }
        // A rest, written "-", adds no note but still moves the time on.
        _voice.start += _voice.length;
    }

    double _secondsPerBeat = 1;
    /// What the next note of the current voice starts from.
    Note _voice;
};

} // namespace

Result<std::vector<Score>> parseScores(std::string_view text) {
    ScoreReader reader;
    int number = 0;
    for (const std::string& line : split(text, "\n")) {
        ++number;
        try {
            reader.readLine(line);
        } catch (const std::invalid_argument& fault) {
            return Failure{fmt::format("line {}: {}", number, fault.what())};
        }
    }
    // The scores are a member of the reader, so without the move they would be copied.
    return std::move(reader.scores);
}

Result<std::string> encodeMp3(const std::vector<float>& samples) {
    // The encoder goes back to write the length into its header, so it needs a real file.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
    if (!file)
        return Failure{"no temporary file for the MP3 encoder"};

    SF_INFO format{};
    format.samplerate = SAMPLE_RATE;
    format.channels = 1;
    format.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    // SF_FALSE leaves the descriptor open when the encoder closes, because the file is still read
    // below and is closed by its own pointer.
    SNDFILE* encoder = sf_open_fd(fileno(file.get()), SFM_WRITE, &format, SF_FALSE);
    if (!encoder)
        return Failure{sf_strerror(nullptr)};
    const auto count = static_cast<sf_count_t>(samples.size());
    const bool written = sf_write_float(encoder, samples.data(), count) == count;
    // Closing comes first in the condition, so the encoder is closed even after a failed write. It
    // must be closed before the file is read back, as that completes the output.
    if (sf_close(encoder) != 0 || !written)
        return Failure{"the MP3 encoder failed"};

    std::fseek(file.get(), 0, SEEK_END);
    // ftell gives -1 when it fails, which as a string size would be enormous.
    std::string bytes(std::max(std::ftell(file.get()), 0L), '\0');
    std::rewind(file.get());
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return Failure{"the encoded sound could not be read back"};
    return bytes;
}

} // namespace mirel::bake
