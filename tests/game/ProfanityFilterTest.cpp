/*
 * Gives the profanity filter a word list from the test's folder and checks its verdicts. The
 * default resolver is replaced so that the application's files are looked for in tempDir(), where
 * writeList() puts the list; it has to be written before the first check. Verdicts come through
 * callbacks, which answers() gathers into one string.
 */
#include "game/module/enterName/ProfanityFilter.h"

#include "loading/XResourceLoader.h"
#include "platform/Files.h"
#include "support/GameTest.h"

namespace mirel::game {
namespace {

/// Application files come from a folder of the test's.
class FolderResolver : public loading::IURNResolver {
public:
    explicit FolderResolver(std::string folder) : _folder(std::move(folder)) {}
    std::string resolve(const std::string& name) const override { return "file://" + _folder + "/" + name; }

private:
    std::string _folder;
};

class Profanity : public GameTest {
protected:
    Profanity() {
        loading::XResourceLoader::getDefaultDomain().setDefaultURNresolver(
            std::make_shared<FolderResolver>(tempDir()));
    }

    void writeList(std::string_view text) {
        EXPECT_TRUE(platform::writeFile(tempDir() + "/profanity.csv", text, platform::Durability::DISPOSABLE));
    }

    /// Each answer, in the order of the checks; "?" for a check not answered in time.
    std::string answers(const Strings& names) {
        // Each callback writes to the place of its own name, so the order in which they arrive
        // does not matter.
        std::string answered(names.size(), '?');
        for (std::size_t i = 0; i < names.size(); ++i)
            ProfanityFilter::instance().checkForProfanity(
                names[i], {this, [&answered, i](bool forbidden) { answered[i] = forbidden ? 'x' : 'o'; }});
        EXPECT_TRUE(runUntil([&] { return answered.find('?') == std::string::npos; }));
        return answered;
    }
};

TEST_F(Profanity, EmptyLinesAndLineEndsForbidNothing) {
    // An empty word would be found in every name, and a "\r" left on "Toad" would match none.
    // Words are found inside names and in either case, hence Bigtoad and NEWTON.
    writeList("Toad\r\n\r\n\nnewt\r\n");
    EXPECT_EQ(answers({"Rosa", "Bigtoad", "NEWTON", "Ada <b>", "toad"}), "oxxox");
}

TEST_F(Profanity, EveryCheckIsAnsweredAlsoOfTheSameNameOrWithoutAList) {
    // No list was written, so even "Toad" passes; the repeated name gets an answer for each check.
    EXPECT_EQ(answers({"Rosa", "Rosa", "Toad"}), "ooo");
}

} // namespace
} // namespace mirel::game
