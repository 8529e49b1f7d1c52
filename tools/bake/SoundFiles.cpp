/*
 * Publishes an MP3 for each score in the sound sources.
 */
#include "Bakery.h"
#include "Sounds.h"
#include "Steps.h"

namespace mirel::bake {

void bakeSounds(Bakery& bakery) {
    bakery.forEach(bakery.sources("sounds", ".sound"), [&](const std::string& source) {
        const std::string text = bakery.read(source);
        const std::vector<Score> scores = *parseScores(text);
        for (const Score& score : scores) {
            const auto encode = [&] { return *encodeMp3(synthesise(score)); };
            // The key holds the text of the whole file, so editing one score encodes its
            // neighbours anew as well.
            bakery.publish("sound/" + score.name + ".mp3",
                           bakery.cached("sound 1\n" + score.name + "\n" + text, encode));
        }
    });
}

} // namespace mirel::bake
