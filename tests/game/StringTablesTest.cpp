#include "base/Value.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

namespace mirel {
namespace {

const std::string CONTENT_SOURCES = MIREL_CONTENT_DIR;

/// The keys of every text of a locale's sources.
std::set<std::string> keysOf(const std::string& locale) {
    std::set<std::string> keys;
    const std::string folder = CONTENT_SOURCES + "/strings/" + locale;
    for (const std::string& file : platform::listFiles(folder)) {
        const auto table = parseJson(*platform::readFile(folder + "/" + file));
        EXPECT_TRUE(table) << file;
        if (table)
            for (const auto& [key, text] : table->members())
                keys.insert(key);
    }
    return keys;
}

std::vector<std::string> missingFrom(const std::set<std::string>& keys, const std::set<std::string>& table) {
    std::vector<std::string> missing;
    std::ranges::set_difference(keys, table, std::back_inserter(missing));
    return missing;
}

// The baker serves an untranslated text in English, which would show up in the middle of German.
TEST(StringTables, EnglishAndGermanHaveTheSameTexts) {
    const auto english = keysOf("en_US");
    const auto german = keysOf("de_DE");
    EXPECT_GT(english.size(), 100u);
    EXPECT_EQ(missingFrom(english, german), std::vector<std::string>()) << "missing in de_DE";
    EXPECT_EQ(missingFrom(german, english), std::vector<std::string>()) << "missing in en_US";
}

/// Each text of a locale's sources, by key.
std::map<std::string, std::string> textsOf(const std::string& locale) {
    std::map<std::string, std::string> texts;
    const std::string folder = CONTENT_SOURCES + "/strings/" + locale;
    for (const std::string& file : platform::listFiles(folder))
        if (const auto table = parseJson(*platform::readFile(folder + "/" + file)))
            for (const auto& [key, text] : table->members())
                texts[key] = text.toText();
    return texts;
}

/// The blanks that the game fills in, such as "[amount]".
std::set<std::string> blanksOf(const std::string& text) {
    static const std::regex BLANK(R"(\[[A-Za-z_]+\])");
    std::set<std::string> blanks;
    for (std::sregex_iterator match(text.begin(), text.end(), BLANK), end; match != end; ++match)
        blanks.insert(match->str());
    return blanks;
}

// A German text that lost a blank leaves out the name or the amount; one with a blank of its own shows it raw.
TEST(StringTables, GermanTextsHaveTheBlanksOfTheirEnglish) {
    const auto english = textsOf("en_US");
    for (const auto& [key, german] : textsOf("de_DE")) {
        const auto found = english.find(key);
        if (found != english.end()) {
            EXPECT_EQ(blanksOf(german), blanksOf(found->second)) << key << ": " << german;
        }
    }
}

TEST(StringTables, EveryPreloadTextHasAllFiveLanguages) {
    const auto texts = parseJson(*platform::readFile(CONTENT_SOURCES + "/app/preload_text.json"));
    ASSERT_TRUE(texts);
    EXPECT_GT(texts->size(), 5u);
    for (const auto& [key, languages] : texts->members())
        for (const char* language : {"en", "fr", "it", "de", "es"})
            EXPECT_FALSE(languages[language].toText().empty()) << key << " in " << language;
}

} // namespace
} // namespace mirel
