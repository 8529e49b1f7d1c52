/*
 * Feeds small JSON and CSV tables to the parsers and looks at the rows that come out in the
 * model's codecs. Several loads in one test fall on the same rows, which shows what a later patch
 * keeps and what it overwrites. The tests also cover how references between tables resolve, which
 * table owns a uid, how broken rows are reported, and how strings are turned into display text.
 */
#include "ModelTest.h"

#include "model/content/CoreCodecs.h"
#include "model/content/LevelGraduationCodec.h"
#include "model/content/PatchParsers.h"
#include "model/content/QuestType.h"
#include "model/content/RulesType.h"

namespace mirel::model {
namespace {

class Content : public ModelTest {
protected:
    // Wraps the tables in the envelope of a patch and passes a file name, which the error messages
    // are expected to repeat.
    bool parse(std::string_view tables) {
        return JSONParser().parse(fmt::format(R"({{"content": {{"objects": {}}}}})", tables), "patch.json");
    }

    PlayerScalarItemType& scalar(std::string_view uid) { return model.playerScalarCodec().getItemType(uid); }
};

TEST_F(Content, CellsConvertToTheTypeOfTheirField) {
    loadContent(R"({"PlayerScalar": [
        {"uid": "A", "default": " 2.5e1 ", "invMax": "-1", "regenRate": 7.9, "bag": 12, "order": "soon",
         "icon": "Coin.PNG", "[tags]": "@X  @Y", "source": ["mill", 3], "--flex": 4, "unheardOf": 1},
        {"uid": "B", "default": "many"}]})");

    const auto& row = scalar("A");
    EXPECT_EQ(row.defaultAmount, 25);
    // A negative number wraps around in an unsigned field, so -1 becomes the largest value.
    EXPECT_EQ(row.invMax, 4294967295u);
    EXPECT_EQ(row.regenRate, 7);
    EXPECT_EQ(row.bag, "12");
    EXPECT_EQ(row.orderBy(), 0u);
    EXPECT_EQ(row.icon(), "coin.png");
    // The list is split at every single space, so two spaces in a row leave an empty entry between
    // the tags.
    EXPECT_THAT(row.tags, ElementsAre("@X", "", "@Y"));
    EXPECT_THAT(row.source, ElementsAre("mill", "3"));
    // A column whose name begins with two dashes is skipped, and flex keeps its default.
    EXPECT_EQ(row.flex, 0u);
    EXPECT_EQ(row.label, NO_VALUE);
    // Text that is no number becomes NaN in this floating-point field, while the unsigned order
    // field above falls back to 0.
    EXPECT_TRUE(std::isnan(scalar("B").defaultAmount));
}

TEST_F(Content, EmptyCellsKeepAFieldButEmptyAList) {
    loadContent(
        R"({"PlayerScalar": [{"uid": "A", "invMax": 5, "flex": 5, "bag": "x", "tags": ["@X"], "source": ["a"]}]})");
    // The number 0, false and null count as empty and leave the earlier value alone, but the text
    // "0" is a value and does overwrite. To reset a number to zero a patch must therefore quote
    // it. An empty text in a list column clears the list, whereas null keeps it.
    loadContent(
        R"({"PlayerScalar": [{"uid": "A", "invMax": 0, "flex": "0", "bag": false, "[tags]": "", "source": null}]})");

    EXPECT_EQ(scalar("A").invMax, 5u);
    EXPECT_EQ(scalar("A").flex, 0u);
    EXPECT_EQ(scalar("A").bag, "x");
    EXPECT_THAT(scalar("A").tags, IsEmpty());
    EXPECT_THAT(scalar("A").source, ElementsAre("a"));
}

TEST_F(Content, ReferencesReachRowsThatAreReadLaterAndDerivedRowsInheritColumns) {
    loadContent(R"({
        "Quest": [{"uid": "q", "[steps@Condition]": "s1 s2", "label@Strings": "Q_Title", "tags": ["@LIST"]}],
        "Condition": [{"uid": "s1", "key": "GOLD"}],
        "Strings": [{"uid": "q_title", "string": "Bread"}]})");

    const auto& quest = model.questCodec().getQuest("q");
    // The quest is read before its steps, so the reference first points to a row without data,
    // which the Condition table then fills in place. No table defines s2; its row exists but stays
    // undefined.
    EXPECT_EQ(quest.steps.at(0)->key, "GOLD");
    EXPECT_FALSE(quest.steps.at(1)->isDefined);
    EXPECT_TRUE(model.questStepCodec().contains("s2"));
    EXPECT_EQ(quest.label->toString(), "Bread");
    // A quest is also a player scalar: both codecs hold the very same object, and the tags column
    // works for it too.
    EXPECT_EQ(&scalar("q"), &quest);
    EXPECT_TRUE(model.playerScalarCodec().isItemTagged("q", "@LIST"));
}

TEST_F(Content, ABrokenRowIsNamedAndCostsOnlyItself) {
    Codec<RulesType> rules;
    model.setCastingRule("Rules", rules);
    // Rows without a uid are named by their position, counted from 1. A table that is an object
    // instead of a list is reported as its row 1.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"Quest": [{"uid": "q", "[steps@Strings]": "s"}]})", "table Quest, row q: column steps"},
        {R"({"Quest": [{"uid": "q", "label": "plain"}]})", "table Quest, row q: column label"},
        {R"({"Quest": [{"uid": "q", "label@Stings": "x"}]})",
         "row q: column label refers to the unknown table Stings"},
        {R"({"Quest": [{"uid": "q", "duration": [1]}]})", "table Quest, row q: column duration"},
        {R"({"Quest": [{"uid": "q", "[tags]": {"a": 1}}]})", "table Quest, row q: column tags"},
        {R"({"Quest": [{"uid": "q"}, 7]})", "table Quest, row #2: has no uid"},
        {R"({"Quest": {"uid": "q"}})", "table Quest, row #1"},
        {R"({"Rules": [{"uid": "r", "value": "{oops"}]})",
         "table Rules, row r: column value is not valid JSON"},
    };
    for (const auto& [tables, message] : cases) {
        // Exactly one error may be added per case, and parse still returns true, because a bad row
        // does not fail the file.
        const auto errorsBefore = loggedErrors().size();
        EXPECT_TRUE(parse(tables));
        ASSERT_EQ(loggedErrors().size(), errorsBefore + 1) << tables;
        EXPECT_THAT(loggedErrors().back(), AllOf(HasSubstr("patch.json"), HasSubstr(message)));
    }

    // The broken value costs only its own cell: a later column of the same row and the row after
    // it are still read.
    parse(
        R"({"Rules": [{"uid": "r", "value": "{oops", "objecttype": "after"}, {"uid": "s", "value": "{\"a\": 1}"}]})");
    EXPECT_EQ(rules.getItem("r").objecttype, "after");
    EXPECT_EQ(rules.getItem("s").valueObject()["a"], 1);
}

TEST_F(Content, CsvSheets) {
    // The sheet mixes both kinds of line ending, has column names in other cases and a row shorter
    // than its header. The blank line, the line that starts with a space and the table no codec
    // knows must leave no rows behind, so only A and B count.
    CSVParser().parse("-- a comment\r\n[PlayerScalar]\r\nUID,default,[Tags],bag@nowhere,Flex\r\n"
                      "A,9,@X @Y,scalars,3\n\n ignored,1\nB,9,@Z\n"
                      "[Unknown]\nuid\nC\n"
                      "[Constant]\nuid,string\nGREETING,one, two,three",
                      "patch.csv");

    EXPECT_THAT(scalar("A").tags, ElementsAre("@X", "@Y"));
    EXPECT_EQ(scalar("A").bag, "scalars");
    EXPECT_EQ(scalar("A").flex, 3u);
    // The default column of a sheet does not reach this field, which stays NaN; in JSON the same
    // column fills it.
    EXPECT_TRUE(std::isnan(scalar("A").defaultAmount));
    EXPECT_THAT(scalar("B").tags, ElementsAre("@Z"));
    EXPECT_EQ(model.playerScalarCodec().getItems().size(), 2u);
    // Commas beyond the last column belong to its text and are kept with their spacing.
    EXPECT_EQ(model.constantCodec().getConstant("GREETING").string, "one, two,three");
}

TEST_F(Content, AUidBelongsToTheTableThatDefinesIt) {
    loadContent(R"({"PlayerScalar": [{"uid": "GOLD", "invMax": 9}, {"uid": "XP"}, {"uid": "mill"}],
                    "Buildable": [{"uid": "mill"}], "Strings": [{"uid": "gold", "string": "Gold"}, {"uid": "hello"}],
                    "Constant": [{"uid": "XP", "string": "1"}]})");
    // Asking for a row does not define it, so GOLD must stay with the scalars after this lookup
    // and another load.
    model.buildableCodec().getBuildable("GOLD");
    loadContent("{}");

    EXPECT_EQ(model.getItemCodec("GOLD"), &model.playerScalarCodec());
    EXPECT_EQ(scalar("GOLD").invMax, 9u);
    EXPECT_EQ(model.getItemCodec("XP"), &model.playerScalarCodec());
    // Where both tables define the uid, Buildable goes before PlayerScalar; for XP, PlayerScalar
    // goes before Constant.
    EXPECT_EQ(model.getItemCodec("mill"), &model.buildableCodec());
    EXPECT_EQ(model.getItemCodec("HELLO"), &model.stringList());
    EXPECT_EQ(model.getItemCodec("nothing"), nullptr);
}

TEST_F(Content, ARowOutlivesTheClearingOfItsTable) {
    loadContent(R"({"Constant": [{"uid": "QUEST_COMPLETE_DELAY_SECONDS", "string": "1.5"}]})");
    auto& constants = model.constantCodec();
    const auto& row = constants.getConstant("QUEST_COMPLETE_DELAY_SECONDS");
    EXPECT_EQ(constants.getQuestCompleteDelay(), 1500u);

    constants.clearData();
    // The delay is given in milliseconds, 1500 for "1.5", and drops to 0 with the table. The row
    // reference taken earlier must stay readable, since callers may still hold it.
    EXPECT_EQ(constants.getQuestCompleteDelay(), 0u);
    EXPECT_EQ(row.string, "1.5");
}

TEST_F(Content, UpgradeChainsEndAtLevelFour) {
    loadContent(R"({"Buildable": [{"uid": "a3", "upgradeType": "a", "upgradeLevel": 3},
        {"uid": "b4", "upgradeType": "b", "upgradeLevel": 4}, {"uid": "a4", "upgradeType": "a", "upgradeLevel": 4},
        {"uid": "a5", "upgradeType": "a", "upgradeLevel": 5}]})");
    auto& buildables = model.buildableCodec();
    // The next level is searched within the same upgradeType, so b4 is passed over. At level 4 the
    // chain stops even though a5 exists.
    EXPECT_EQ(buildables.getNextUpgrade(buildables.getBuildable("a3")), buildables.find("a4"));
    EXPECT_EQ(buildables.getNextUpgrade(buildables.getBuildable("a4")), nullptr);
}

TEST_F(Content, TextsAreTypesetAndExpanded) {
    loadContent(R"({"Strings": [{"uid": "Quote", "string": "\"Rise\" - [n]"},
        {"uid": "title", "string": "Sir", "genderString": "Dame"}]})");
    const auto& quote = model.stringList().getString("QUOTE");

    EXPECT_EQ(quote.toString(), "&#8220;Rise&#8221; &#8211; [n]");
    EXPECT_EQ(quote.toNonHTMLString(), "\"Rise\" - [n]");
    // Inserted values are expanded in turn: n becomes [m], which becomes 3. A token without a
    // value turns into question marks.
    EXPECT_THAT(quote.format({{"n", "[m]"}, {"m", 3}}), testing::EndsWith(" 3"));
    EXPECT_THAT(quote.format({{"other", 1}}), testing::EndsWith(" ???"));
    EXPECT_EQ(model.stringList().getString("absent").toString(), "NO VALUE");

    EXPECT_EQ(model.stringList().getString("title").toString(), "Sir");
    player.setScalar(PlayerData::FEMALE_SCALAR, 1);
    // The choice between the two texts is made on each call, so the change of the scalar shows
    // without a reload.
    EXPECT_EQ(model.stringList().getString("title").toString(), "Dame");
}

TEST_F(Content, ThePlayersNameIsNeitherMarkupNorAToken) {
    loadContent(R"({"Strings": [{"uid": "hi", "string": "Hi [playerName]!"}]})");
    player.setName("<b>[x");
    // The bracket in the name is escaped as well, so it cannot open a token. The plain text form
    // returns the name unchanged.
    EXPECT_EQ(model.stringList().getString("hi").toString(), "Hi &lt;b&gt;&#91;x!");
    EXPECT_EQ(model.stringList().getString("hi").toNonHTMLString(), "Hi <b>[x!");
}

} // namespace
} // namespace mirel::model
