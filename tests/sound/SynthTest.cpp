/*
 * Checks that a score in text becomes notes with the right times and pitches, that the samples
 * made from it keep to the stated peak and end in silence, and that a faulty score is refused with
 * a message that says where.
 */
#include "bake/Sounds.h"

#include <gmock/gmock.h>

namespace mirel::bake {
namespace {

TEST(Synth, VoicesStartTogetherAndGoOnAfterABar) {
    const auto scores = parseScores("sound tune tempo 120 peak 0.25 # a comment\n"
                                    "harp 1 A4:2 -\n"
                                    "  | A5>A3+F#4\n"
                                    "rustle 0.5 C5\n");
    ASSERT_TRUE(scores) << scores.error();
    const std::vector<Note>& notes = scores->at(0).notes;
    ASSERT_EQ(notes.size(), 4u);
    // At tempo 120 a beat is 0.5 s: `A4:2` takes 1 s and the rest `-` another 0.5 s, so the voice
    // goes on at 1.5 s after the bar. `rustle` is a new voice and starts at 0.
    EXPECT_EQ(notes[1].start, 1.5);
    EXPECT_EQ(notes[1].fromHz, 880);
    EXPECT_EQ(notes[1].toHz, 220);
    EXPECT_NEAR(notes[2].fromHz, 370, 0.1);
    EXPECT_EQ(notes[3].start, 0);

    const std::vector<float> samples = synthesise(scores->at(0));
    const auto [lowest, highest] = std::ranges::minmax(samples);
    EXPECT_FLOAT_EQ(std::max(-lowest, highest), 0.25);
    EXPECT_EQ(samples.back(), 0);
}

TEST(Synth, AMistakeIsNamedWithItsLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"harp 1 A4", "line 1: a voice needs"},
        {"sound a\ntuba 1 A4", "line 2: unknown instrument \"tuba\""},
        {"sound a\n\nharp 1 H4", "line 3: \"H4\" is not a pitch"},
        {"sound a\nharp 1 A4:0", "\"0\" is not a number above 0"},
        {"sound a\nharp 1 A4:1e9", "too long"},
        {"sound a speed 3", "unknown setting"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_THAT(parseScores(text).error(), testing::HasSubstr(message));
}

} // namespace
} // namespace mirel::bake
