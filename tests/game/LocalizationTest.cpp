/*
 * Serves two small string tables from the test's folder and checks which locale the game settles
 * on and which texts it then shows. The device's language, the locale stored on the device and the
 * locale in the player's data compete for the choice. Tables arrive in the background, so a test
 * lets the clock run before it reads greeting(). The change counter and the recorded commands show
 * how often a switch was announced or sent to the server.
 */
#include "model/Model.h"
#include "model/content/LocaleType.h"
#include "model/content/LocalizationModel.h"
#include "platform/DataFolder.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/LocalStorage.h"
#include "support/GameTest.h"
#include "support/LocalContent.h"
#include "support/RecordedCommands.h"

#include <sys/stat.h>

namespace mirel::game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Localization : public GameTest {
protected:
    Localization() {
        serveContentFrom(tempDir());
        // Only the English row has a genderString, so a female greeting seen after a switch to
        // German can only be left over from English.
        writeTable("en_US", R"({"uid": "hi", "genderString": "Hello, madam", "string": "Hello"})");
        writeTable("de_DE", R"({"uid": "hi", "string": "Hallo"})");
        platform::Device::instance().language = "en-GB";
        localization.addEventListener(Event::CHANGE, this, [this] { ++changes; });
    }

    // Wraps a single row in the layout of a content patch, under the file name that carries the
    // locale's code.
    void writeTable(const std::string& code, const std::string& row) {
        EXPECT_TRUE(platform::writeFile(tempDir() + "/patches/strings_" + code + ".json",
                                        R"({"content": {"objects": {"Strings": [)" + row + "]}}}"));
    }

    // Needs a stored entry: the result of the read is dereferenced without a check.
    std::string storedOnDevice() { return (*platform::LocalStorage::read("locale"))["locale"].toText(); }
    std::string greeting() { return model.stringList().getString("hi").toString(); }

    RecordedCommands commands;
    model::Model& model = model::Model::instance();
    // Has to stand below model, because members are initialised in the order of their declaration
    // and this one is taken from it.
    LocalizationModel& localization = model.localization();
    int changes = 0;
};

TEST_F(Localization, TheFirstTwoLettersChooseTheLocale) {
    // The region is ignored, so es_ES becomes es_LA and zh-CN becomes zh_TW. An unknown language,
    // a single letter and an empty text all end at en_US.
    const std::pair<const char*, const char*> cases[] = {
        {"pt", "pt_BR"}, {"pt_PT", "pt_BR"}, {"es_ES", "es_LA"}, {"zh-CN", "zh_TW"},
        {"xx", "en_US"}, {"d", "en_US"},     {"", "en_US"}};
    for (const auto& [text, code] : cases)
        EXPECT_EQ(LocalizationModel::findLocaleConst(text).code, code) << text;
}

TEST_F(Localization, TheStoredLocaleComesBeforeTheDevicesLanguage) {
    EXPECT_EQ(LocalizationModel().locale().code, "en_US");
    EXPECT_EQ(storedOnDevice(), "en_US");

    // The code is brought to an offered locale before it is stored, so es_LA is written and not
    // es_ES. It holds although the device still says en-GB.
    localization.setLocaleToStore("es_ES");
    EXPECT_EQ(localization.locale().code, "es_LA");
    EXPECT_EQ(storedOnDevice(), "es_LA");
    runFor(1s);
    EXPECT_FALSE(localization.localizationLoaded);
}

TEST_F(Localization, ALocaleFoundStoredIsNotWrittenAgain) {
    EXPECT_EQ(LocalizationModel().locale().code, "en_US");
    const std::string file = platform::DataFolder::instance().path("storage/locale.json");
    struct stat stored {};
    ASSERT_EQ(::stat(file.c_str(), &stored), 0);
    EXPECT_EQ(LocalizationModel().locale().code, "en_US");
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // A file replaced by a new one has another inode, while its content would look the same either
    // way.
    EXPECT_EQ(after.st_ino, stored.st_ino) << "written again";
}

TEST_F(Localization, ThePlayersChoiceWinsOverTheDevice) {
    // With false as the last argument the value is set without a command to the server, which the
    // check for an empty list below relies on.
    model.playerData().clientData().setStringData("locale", "de_DE", false);
    localization.checkPlayerDataLocale();
    runFor(1s);

    EXPECT_EQ(storedOnDevice(), "de_DE");
    EXPECT_EQ(greeting(), "Hallo");
    EXPECT_EQ(changes, 1);
    EXPECT_THAT(commands.sent("player.client.store.string", "value"), IsEmpty()) << "the server has it";

    // A choice made in the game, unlike one read from the player's data, has to be sent to the
    // server.
    model.setLocale("en_US");
    runFor(1s);
    EXPECT_THAT(commands.sent("player.client.store.string", "value"), ElementsAre("en_US"));
}

TEST_F(Localization, ADeviceInALanguageThatIsNotOfferedPlaysInEnglish) {
    // Puts English and German on offer; the device's French is then not among the choices and
    // English takes its place.
    for (const char* offered : {"en_US", "de_DE"})
        model.localizationCodec().getItem(offered);
    platform::Device::instance().language = "fr-FR";
    localization.checkPlayerDataLocale();
    runFor(1s);

    EXPECT_EQ(greeting(), "Hello");
    EXPECT_EQ(model.locale(), "en_US");
    // The fallback is also kept as the player's own locale, not just used for the moment.
    EXPECT_EQ(model.playerData().clientData().getStringData("locale"), "en_US");
}

TEST_F(Localization, ADeviceInGermanPlaysInGerman) {
    for (const char* offered : {"en_US", "de_DE"})
        model.localizationCodec().getItem(offered);
    // The Austrian region has no table of its own; the first two letters lead to de_DE.
    platform::Device::instance().language = "de-AT";
    localization.checkPlayerDataLocale();
    runFor(1s);

    EXPECT_EQ(greeting(), "Hallo");
    EXPECT_EQ(model.locale(), "de_DE");
}

TEST_F(Localization, ANewLanguageLeavesNoFemaleVariantOfTheOldOne) {
    // The scalar makes getString() prefer the genderString of a row that has one.
    model.playerData().setScalar(model::PlayerData::FEMALE_SCALAR, 1);
    localization.checkPlayerDataLocale();
    runFor(1s);
    EXPECT_EQ(greeting(), "Hello, madam");

    // The second round chooses the locale already in use and must not be announced: one change for
    // the English table and one for the German make two.
    for (int time = 0; time < 2; ++time) {
        model.setLocale("de_DE");
        runFor(1s);
    }
    EXPECT_EQ(greeting(), "Hallo");
    EXPECT_EQ(model.playerData().clientData().getStringData("locale"), "de_DE");
    EXPECT_EQ(changes, 2);
}

TEST_F(Localization, SheetsOfOtherLocalesArePruned) {
    // The locale in force is en_US. Only a .csv path that names another locale is dropped; the
    // German .json and the sheet without a locale stay.
    Strings paths{"a_de_DE.csv", "a_en_US.csv", "a_de_DE.json", "a.csv"};
    localization.pruneLocaleSpecificCSVpaths(&paths);
    EXPECT_THAT(paths, ElementsAre("a_en_US.csv", "a_de_DE.json", "a.csv"));
}

} // namespace
} // namespace mirel::game
