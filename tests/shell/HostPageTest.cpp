#include "standin/HostPage.h"
#include "support/GameTest.h"

namespace mirel::standin {
namespace {

using namespace testing;

/// The stand-in's page, with two players, "ann" and "bo", whose auth keys are their names in capitals.
class HostPageTest : public GameTest {
protected:
    // Stands in for the page's check of a caller: an unknown key gives no viewer, and exchange()
    // then answers null.
    static std::optional<std::string> identify(const std::string& authKey) {
        if (authKey == "ANN" || authKey == "BO")
            return toLower(authKey);
        return std::nullopt;
    }

    // The first name sent is the key with an exclamation mark, so "BO" is later looked up as
    // "BO!". The defaults stand for a run that made no calls and has seen no messages.
    Value exchange(const std::string& authKey, Value calls = Value::list(), double after = 0,
                   const std::string& session = "run1") {
        return page.exchange(Value::map({{"authKey", authKey},
                                         {"session", session},
                                         {"profile", Value::map({{"first_name", authKey + "!"}})},
                                         {"calls", std::move(calls)},
                                         {"after", after}}));
    }

    // Gives one text per message in the order of the answer, so a test can check the sequence as
    // well as the content.
    static Strings events(const Value& answer) {
        Strings texts;
        for (const auto& message : answer["messages"].items())
            texts.push_back(message["event"].toText(message["callback"].toText()));
        return texts;
    }

    // Declared ahead of the page because members are built in this order and the page is given the
    // disk when it is built.
    Disk disk;
    HostPage page{identify, disk, tempDir()};
};

TEST_F(HostPageTest, KnowsItsCallersByTheirAuthKeysOnly) {
    EXPECT_TRUE(exchange("ann' OR 1=1").isNull());
    EXPECT_TRUE(exchange("").isNull());
    EXPECT_EQ(exchange("ANN")["viewer"], Value("ann"));
    // The two refused keys leave no person behind; only "ann" is counted.
    EXPECT_EQ(page.people().size(), 1U);
}

TEST_F(HostPageTest, DeliversEachEventOnceToWhomItIsFor) {
    exchange("ANN");
    exchange("BO");
    page.sendEvent("ann", "award,7");
    // With no viewer named the event goes to both players, so Ann gets two messages and Bo one.
    page.sendEvent({}, "sale,spring");

    const Value first = exchange("ANN");
    EXPECT_THAT(events(first), ElementsAre("award,7", "sale,spring"));
    EXPECT_THAT(events(exchange("BO")), ElementsAre("sale,spring"));

    // A game that starts again has seen nothing, but the page remembers what it was given.
    const double seen = first["messages"][1]["seq"].toNumber();
    // Passing the number of the second message says that both have been seen. The next exchange
    // passes 0 again and still gets nothing.
    EXPECT_THAT(events(exchange("ANN", Value::list(), seen)), IsEmpty());
    EXPECT_THAT(events(exchange("ANN")), IsEmpty());
    page.sendEvent({}, "newspaper,3");
    EXPECT_THAT(events(exchange("ANN")), ElementsAre("newspaper,3"));
}

TEST_F(HostPageTest, KeepsTheCallsAndAnswersLookupsWithTheOtherPlayers) {
    // Bo has to have been in touch before Ann looks for others, as the lookups give back the
    // profile he sent here.
    exchange("BO");
    const auto call = [](std::string_view function, Value arguments) {
        return Value::map({{"function", function}, {"arguments", std::move(arguments)}});
    };
    const Value answer = exchange(
        "ANN", Value::list({call("RWQ.startAllyInvite", Value::list()),
                            call("RWT.flashDataInterface.call",
                                 json(R"(["RWT.data.getAppFriends", {"callback": "flashDataHandler"}, {}])")),
                            call("RWT.flashDataInterface.call",
                                 json(R"(["RWT.data.getUsers", ["bo", "nobody"], {}, {}])"))}));

    // Three calls bring two messages: the invitation has no answer here, while each lookup has
    // one.
    ASSERT_EQ(answer["messages"].size(), 2U);
    for (const auto& message : answer["messages"].items()) {
        EXPECT_EQ(message["callback"], Value("flashDataHandler"));
        EXPECT_EQ(message["arguments"][0], Value("friends"));
        // "nobody" is left out of the second lookup's answer, so both lists hold just Bo.
        ASSERT_EQ(message["arguments"][1].size(), 1U);
        EXPECT_EQ(message["arguments"][1][0]["jastrel_user_id"], Value("bo"));
        EXPECT_EQ(message["arguments"][1][0]["first_name"], Value("BO!"));
    }
    EXPECT_EQ(answer["returns"]["RWT.getCountry"], Value("us"));

    // Answers to a run of the game that has ended do not reach the next one.
    exchange("ANN", Value::list({call("RWT.flashDataInterface.call", json(R"(["RWT.data.getViewer"])"))}), 0,
             "run2");
    EXPECT_THAT(events(exchange("ANN", Value::list(), 0, "run3")), IsEmpty());

    const auto received = page.received();
    // Three calls came with the first exchange of "ANN" and one with "run2". Exchanges without
    // calls add nothing.
    ASSERT_EQ(received.size(), 4U);
    EXPECT_EQ(received[0].viewer, "ann");
    EXPECT_EQ(received[0].function, "RWQ.startAllyInvite");
}

TEST_F(HostPageTest, ItsScriptsTellARunOrWhicheverRunComesNext) {
    std::vector<bool> runs;
    page.runScripts([&](const std::string& viewer, const std::string&, bool newRun, const Value&) {
        // Noted before the size is tested, so the size is 1 during the first call and only that
        // call returns events.
        runs.push_back(newRun);
        return viewer == "ann" && runs.size() == 1 ? std::pair(Strings{"setSale,spring,60"}, Strings{"award,7"})
                                                   : std::pair(Strings(), Strings());
    });
    const Value first = exchange("ANN");
    EXPECT_THAT(events(first), ElementsAre("setSale,spring,60", "award,7"));
    EXPECT_THAT(events(exchange("ANN", Value::list(), first["messages"][1]["seq"].toNumber())), IsEmpty());
    EXPECT_THAT(events(exchange("ANN", Value::list(), 0, "run2")), IsEmpty());
    // The second exchange stays in "run1" and is no new run; the change to "run2" makes one again.
    EXPECT_THAT(runs, ElementsAre(true, false, true));
}

} // namespace
} // namespace mirel::standin
