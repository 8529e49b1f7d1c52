/*
 * Checks the settings and texts that the game reads from its own folder, and how it copes when
 * they are damaged, missing or in a language it lacks. The fixture launches a game first, as the
 * tests read the shipped files through the application's folder. Damaged files are made by
 * altering the shipped text in a temporary folder, which leaves the originals untouched. Language
 * and folder are set on singletons before the text is asked for.
 */
#include "drive/Session.h"
#include "foundation/NetParameter.h"
#include "foundation/Properties.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "shell/Mirel_Mobile.h"
#include "shell/PreloadText.h"
#include "support/GameTest.h"

namespace mirel::shell {
namespace {

using namespace testing;

class SettingsTest : public GameTest {
protected:
    SettingsTest() { game.launch(); }

    // The file has to exist, as the result is used without a check.
    static std::string shippedText(const std::string& file) {
        return *platform::readFile(platform::Application::instance().folder() + "/" + file);
    }

    drive::Session game;
};

TEST_F(SettingsTest, ABadConfigurationIsRefusedByFileAndKey) {
    const std::string path = tempDir() + "/config-app.json";
    // Nothing has been written to the path yet, so this is the error for a missing file.
    EXPECT_THAT(Properties::readConfig(path).error(), HasSubstr(path));

    const std::string shipped = shippedText(Properties::CONFIG_FILE);
    // Each row changes one thing, and the error has to name the key concerned. Without its first
    // brace the text is no JSON at all, so only the file can be named.
    const struct {
        const char *from, *to, *named;
    } cases[] = {
        {"{", "", "config-app.json"},
        {"\"configs\"", "\"settings\"", "\"configs\""},
        {"\"client\"", "\"peer\"", "\"serverMode\""},
        {"\"data_store\"", "\"datastore\"", "\"data_store\""},
        {"\"sqlite\"", "\"sqlita\"", "\"data_store\""},
        {"\"biCode\": \"mirel\"", "\"biCode\": 7", "\"biCode\""},
        {"\"dbSaltEnabled\"", "\"dbSalt\": 7, \"dbSaltEnabled\"", "\"dbSalt\""},
    };
    for (const auto& [from, to, named] : cases) {
        // Starts from the shipped text each time, so the damage of one row does not carry over to
        // the next.
        ASSERT_TRUE(platform::writeFile(path, replaceFirst(shipped, from, to)));
        EXPECT_THAT(Properties::readConfig(path).error(), AllOf(HasSubstr(path), HasSubstr(named)));
    }
}

TEST_F(SettingsTest, TheShippedConfigurationNamesNoHost) {
    const Value shipped = json(shippedText(Properties::CONFIG_FILE))["configs"];
    EXPECT_THAT(toJson(shipped), Not(HasSubstr("://")));
    EXPECT_EQ(shipped["cdn_root"].toText(), "");
}

TEST_F(SettingsTest, PreloadTextsComeInFiveLanguagesAndFallBackToEnglish) {
    const Value texts = json(shippedText(PreloadText::FILE_NAME));
    for (const auto& [key, translations] : texts.members())
        EXPECT_THAT(translations.members().keys(), ElementsAre("en", "fr", "it", "de", "es")) << key;

    // The region does not matter: "de-AT" finds the German text. Japanese has none and gets
    // English, and an unknown key gives "NO VALUE".
    platform::Device::instance().language = "de-AT";
    EXPECT_EQ(PreloadText::getText("btn_nothanks"), "Nein, danke");
    platform::Device::instance().language = "ja";
    EXPECT_EQ(PreloadText::getText("connectionLostTitle"), "Uh-Oh!");
    EXPECT_EQ(PreloadText::getText("unheard of"), "NO VALUE");
}

TEST_F(SettingsTest, AnUnusableDataFolderIsToldInThePlayersLanguageElseInEnglish) {
    platform::Device::instance().language = "de-DE";
    // The braces look like a placeholder for the reason. They must come through as they are and
    // not be filled in.
    const std::string folder = "/home/jo/{1} Spiele";
    const auto told = Mirel_Mobile::unusableFolderMessage(folder, "Read-only file system");
    EXPECT_EQ(told.title, "Dein Fortschritt wird nicht gespeichert");
    EXPECT_THAT(told.text,
                HasSubstr("in seinen Ordner /home/jo/{1} Spiele schreiben (Read-only file system)"));
    EXPECT_EQ(told.button, "Beenden");

    // Without the application's texts the folder and the reason still reach the player.
    platform::Application::instance().setFolder(tempDir());
    // The device still speaks German here, but with no text file in the new folder the message is
    // in English.
    const auto bare = Mirel_Mobile::unusableFolderMessage(folder, "Not a directory");
    EXPECT_THAT(bare.text, HasSubstr("folder /home/jo/{1} Spiele (Not a directory)"));
    EXPECT_EQ(bare.button, "Quit");
}

TEST_F(SettingsTest, AParameterTakesOnlyWhatFitsItsType) {
    NetParameter width("width", NetParameter::Type::NUMBER);
    // Zero and false are ignored just like empty or unreadable text, so a plain set() cannot store
    // a 0.
    for (const Value& ignored : {Value(), Value(""), Value(0), Value(false), Value("wide")})
        width.set(ignored);
    EXPECT_FALSE(width.hasValue());

    // The parameter is found by name whatever the case, and the text "640" is stored as a number.
    EXPECT_TRUE(NetParameter::setParamByName("Width", "640"));
    EXPECT_EQ(width.value(), Value(640));
    // The second argument forces the value in, which is how a 0 can be stored after all.
    width.set(0, true);
    EXPECT_EQ(width.stringValue(), "0");
}

} // namespace
} // namespace mirel::shell
