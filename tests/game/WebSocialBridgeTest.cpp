/*
 * Drives the bridge to a social page from both ends: a fake page attached to platform::HostPage
 * records the functions the game calls, and answers are fed back through the callback the bridge
 * listens on. A test that needs a page calls attachPage() first, then acts on RWTManager, Virals
 * or the ally list, and compares `calls`, the log or the tracked errors with what it expects.
 * These objects are reached through instance(), so order matters within a test: a locale, a
 * visited player or a listener set earlier changes what later calls do.
 */
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "game/module/social/AlliesList.h"
#include "game/module/social/RWTManager.h"
#include "game/module/social/Virals.h"
#include "model/Model.h"
#include "platform/HostPage.h"
#include "services/BITrack.h"
#include "support/GameTest.h"

namespace mirel::game {
namespace {

using namespace testing;

/// The bridge over a page that keeps what it is called with, and answers as a test tells it.
class WebSocialBridge : public GameTest {
protected:
    // Tracking is set up before a test can cause an error. The callback keeps the addresses that
    // carry tag=error and decodes them, so that tests can look for plain text such as "within 2
    // seconds".
    WebSocialBridge() {
        Log::setLevel(Log::INFO);
        shell::Properties::instance().setAppConfig(Value::map({{"biUrl", "file://" + tempDir()}}));
        services::BITrack::instance().sendCallback = {this, [this](const std::string& address) {
                                                          if (contains(address, "tag=error"))
                                                              trackedErrors.push_back(percentDecode(address));
                                                      }};
        services::BITrack::instance().initialize("7", "mirel", "www");
    }

    // The page records a call before it replies: "de" to RWT.getCountry, an empty string to the
    // rest. A test that leaves this out runs without a page.
    void attachPage() {
        platform::HostPage::instance().attach(
            {this, [this](const std::string& function, const Value::List& arguments) {
                 calls.push_back(Value::map({{"function", function}, {"arguments", arguments}}));
                 return Value(function == "RWT.getCountry" ? "de" : "");
             }});
        bridge.init();
        // Whatever init() asks of the page is dropped here, so the lists that tests expect start
        // with their own first call.
        calls.clear();
    }

    // Arguments come in two shapes in these tests: the word "friends" followed by a list, or a
    // lone object.
    void answer(Value::List arguments) {
        platform::HostPage::instance().invokeCallback(RWTManager::ANSWER_FUNCTION, arguments);
    }

    static bool logged(std::string_view text) {
        return std::ranges::any_of(Log::getAllLogEntries(),
                                   [&](const LogEntry& entry) { return contains(entry.message, text); });
    }

    // The flush comes first because an error still queued in the tracker has not reached
    // sendCallback yet. The count covers the whole test so far, so a later check for "no new
    // error" repeats the earlier total.
    std::size_t errorsTracked(std::string_view text) {
        services::BITrack::instance().flush();
        return std::ranges::count_if(trackedErrors,
                                     [&](const std::string& sent) { return contains(sent, text); });
    }

    RWTManager& bridge = RWTManager::instance();
    std::vector<Value> calls;
    Strings trackedErrors;
};

TEST_F(WebSocialBridge, PassesValuesAsArgumentsInTheShapesOfThePage) {
    attachPage();
    bridge.invite();
    bridge.invite("harvest");
    // The number becomes part of the template's name and the user goes into a field of its own: 3
    // gives "staff3".
    bridge.staff("42", 3);
    bridge.showSaleMonetization();
    // Keys and values are paired by position and the values turned into text, so a, b with 1,
    // "two" gives {"a": "1", "b": "two"}. With no keys the page still gets an object, holding one
    // empty key.
    bridge.publishActivity("Harvest");
    bridge.publishActivity("Harvest", Strings{"a", "b"}, Value::List{1, "two"});
    // The overlay opens when the page's country is among the listed ones. "de" is in "us de", so
    // popOverlay follows with 320 and 640 in place of the blank sizes; for the next call, "us"
    // alone, the country is asked and nothing opens.
    bridge.showMonetizationOverlay("http://ads", "", "", "us de", "ad", "", "closed");
    bridge.showMonetizationOverlay("http://ads", "", "", "us");

    EXPECT_THAT(
        calls,
        ElementsAre(json(R"({"function": "RWQ.startAllyInvite", "arguments": []})"),
                    json(R"({"function": "RWQ.startAllyInvite", "arguments": [{"eventType": "harvest"}]})"),
                    json(R"({"function": "RWQ.startStaffing",
                                            "arguments": [{"templateId": "staff3", "staffingUId": "42"}]})"),
                    json(R"({"function": "RWQ.showSaleModal", "arguments": ["custom"]})"),
                    json(R"({"function": "RovenWeftTrellis.virals.publishActivity",
                                            "arguments": ["Harvest", {"": ""}]})"),
                    json(R"({"function": "RovenWeftTrellis.virals.publishActivity",
                                            "arguments": ["Harvest", {"a": "1", "b": "two"}]})"),
                    json(R"({"function": "RWT.getCountry", "arguments": []})"),
                    json(R"({"function": "RodirevozuvaZoze.popOverlay",
                                            "arguments": ["http://ads", "320", "640", {"htmlClass": "ad", "onClose": "closed"}]})"),
                    json(R"({"function": "RWT.getCountry", "arguments": []})")));
}

TEST_F(WebSocialBridge, WithoutAPageLogsAndLetsTheCallersStopWaiting) {
    int answers = 0;
    // Weights tell the two kinds of answer apart in one sum: a null list adds 1, a real list 10. A
    // total of 1 thus means exactly one null answer.
    bridge.addFriendsListener({this, [&](const FriendItems* friends) { answers += friends ? 10 : 1; }});
    bridge.requestUsersByIDs({"7"});
    // The same wait brings time-out errors when a page is attached. Without one the lookup was
    // never sent, so neither an error nor an answer may turn up.
    runFor(6s);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(errorsTracked("failed to respond"), 0U);

    // A friends request does answer at once, with null, which is how a caller learns that nothing
    // will come. An unknown function name is logged instead and leaves the listeners alone, so the
    // sum stays at 1.
    bridge.requestFriends(RWTManager::GET_APP_FRIENDS);
    EXPECT_EQ(answers, 1);
    bridge.requestFriends("getEnemies");
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(logged("getEnemies not valid data funciton"));
    bridge.invite();
    EXPECT_TRUE(logged("startAllyInvite failed due to EI not available"));
}

TEST_F(WebSocialBridge, AnswersBecomeRecordsOfTheKnownFields) {
    attachPage();
    std::vector<FriendItems> answers;
    // The list is copied within the call, so the checks below do not depend on how long the bridge
    // keeps it.
    bridge.addFriendsListener({this, [&](const FriendItems* friends) { answers.push_back(*friends); }});
    // Values become text whatever their JSON type: 7 gives "7" and true gives "true". The bare
    // string in the list yields no record, an unknown field is logged and left out, and a field
    // that was not sent stays nullopt rather than empty.
    answer(
        {"friends", json(R"([{"jastrel_user_id": 7, "first_name": "Ann", "is_app_user": true, "mood": "glad"},
                                "rubbish"])")});
    // An object of users works like a list: its values become the records, and the key "a" is not
    // used as the ID.
    answer({json(R"({"a": {"jastrel_user_id": "8"}})")});

    ASSERT_EQ(answers.size(), 2U);
    ASSERT_EQ(answers[0].size(), 1U);
    EXPECT_EQ(answers[0][0].jastrel_user_id, "7");
    EXPECT_EQ(answers[0][0].is_app_user, "true");
    EXPECT_EQ(answers[0][0].last_name, std::nullopt);
    EXPECT_TRUE(logged("FriendItem does not support prop: mood"));
    EXPECT_TRUE(logged("getFriends recieved unanticipated type"));
    EXPECT_EQ(answers[1][0].jastrel_user_id, "8");
}

/// Each of three cards waits for its own user, and leaves once its answer names it.
TEST_F(WebSocialBridge, AListenerThatLeavesDuringAnAnswerHoldsUpNoOther) {
    attachPage();
    Strings heard;
    std::vector<RWTManager::FriendsListener> cards;
    for (const std::string id : {"1", "2", "3"}) {
        // The card is looked up in `cards` when an answer arrives, not captured, because the
        // vector may move its elements while the loop is still adding to it.
        cards.emplace_back(this, [&, id](const FriendItems* friends) {
            heard.push_back(id);
            if (friends &&
                std::ranges::any_of(*friends, [&](const auto& user) { return user.jastrel_user_id == id; }))
                bridge.removeFriendsListener(cards[toInt(id) - 1]);
        });
        bridge.addFriendsListener(cards.back());
        // Adding a card twice must not make it hear twice, and one removal must be enough. The
        // three cards share the owner `this`, so the owner alone cannot be what tells them apart.
        bridge.addFriendsListener(cards.back());
    }
    // Cards 1 and 2 find themselves in the first answer and leave while it is being handed round,
    // yet card 3 still hears it. Card 3 leaves on the second answer, and the third reaches nobody:
    // 1, 2, 3, 3.
    answer({"friends", json(R"([{"jastrel_user_id": "1"}, {"jastrel_user_id": "2"}])")});
    answer({"friends", json(R"([{"jastrel_user_id": "3"}])")});
    answer({"friends", json(R"([{"jastrel_user_id": "3"}])")});
    EXPECT_THAT(heard, ElementsAre("1", "2", "3", "3"));
}

TEST_F(WebSocialBridge, ALookupUnansweredInTimeIsReportedWithTheLatestTimeOut) {
    attachPage();
    // Both lookups stay open, and the later limit replaces the earlier one for both: after six
    // seconds there are two errors, each naming 2 seconds and none naming 5.
    bridge.requestUsersByIDs({"7"}, {}, 5);
    bridge.requestUsersByIDs({"8"}, {}, 2);
    answer({json(R"({"first_name": "Me"})")}); // a viewer answer is no answer to a lookup
    runFor(6s);
    EXPECT_EQ(errorsTracked("RWT.data.getUsers failed to respond within 2 seconds."), 2U);

    bridge.requestUsersByIDs({"9"});
    // An empty list is an answer too, so the third lookup adds no error and the total stays at 2.
    answer({"friends", Value::list()});
    runFor(6s);
    EXPECT_EQ(errorsTracked("failed to respond"), 2U);
    EXPECT_EQ(calls.back()["arguments"],
              json(R"(["RWT.data.getUsers", ["9"], {"callback": "flashDataHandler"},
                       {"fields": "user_id,jastrel_user_id,first_name,pic_square,is_app_user"}])"));
}

TEST_F(WebSocialBridge, ViralsTakeTheirRouteByKind) {
    attachPage();
    auto& virals = Virals::instance();
    // A key is a kind and a name split by a colon. Published names get the locale appended, even
    // when none is set: "Harvest_" at first, "Harvest_de_DE" after setLocale().
    virals.sendViral("publish:Harvest");
    virals.setLocale("de_DE");
    virals.sendViral("publish:Harvest");
    // Nobody is being visited yet, so this one is logged and not sent. The same key goes out once
    // setVisiting() has supplied the recipient.
    virals.sendViral("u2u:Hello");
    virals.setVisiting("77");
    virals.sendViral("u2u:Hello");
    virals.sendViral("invite:");
    virals.sendViral("generic:Help", Strings{"a", "b"}, Value::List{1, 2});
    // Here the name "Pie" is not passed on and just the first pair is sent, whereas the generic
    // route above sends its name as eventType and both pairs.
    virals.sendViral("gifting:Pie", Strings{"a", "b"}, Value::List{1, 2});
    virals.sendViral("share:Pie");
    virals.sendViral("");

    // Nine sends leave six calls; the other three, u2u without a visit, "share" and the empty key,
    // each leave a log entry instead.
    Strings sent;
    for (const auto& call : calls)
        sent.push_back(call["function"].text() + " " + toJson(call["arguments"]));
    EXPECT_THAT(sent,
                ElementsAre(R"(RovenWeftTrellis.virals.publishActivity ["Harvest_",{"":""}])",
                            R"(RovenWeftTrellis.virals.publishActivity ["Harvest_de_DE",{"":""}])",
                            R"(RovenWeftTrellis.virals.publishActivity ["Hello_de_DE",{"recipientId":"77"}])",
                            "RWQ.startAllyInvite []",
                            R"(RWQ.startGenericRequest [{"eventType":"Help","a":"1","b":"2"}])",
                            R"(RWQ.startGifting [{"giftingType":"send","a":"1"}])"));
    EXPECT_TRUE(logged("You need to  set Visiting ID on Virals, publish failed"));
    EXPECT_TRUE(logged("unhandled viral type: share , Pie"));
    EXPECT_TRUE(logged("Virals.sendViral() was passed a key of null"));
}

TEST_F(WebSocialBridge, AlliesAreThePagesPlayersAndLookupsLeaveRecords) {
    auto& allies = model::Model::instance().allyList();
    // Asking for an unknown ID creates its record, with a blank label. The reference is kept to
    // show that the page's answer fills in this very record instead of replacing it.
    const Ally& stranger = allies.getAlly("5");
    EXPECT_EQ(stranger.label, "");
    EXPECT_FALSE(stranger.isAlly);
    EXPECT_TRUE(stranger.canPlaceGift);
    EXPECT_TRUE(allies.contains("5"));

    attachPage();
    int changes = 0;
    allies.events.addEventListener(Event::CHANGE, this, [&] { ++changes; });
    allies.requestFromPage();
    EXPECT_EQ(calls.back()["arguments"][0], Value("RWT.data.getAppFriends"));
    answer({"friends", json(R"([{"jastrel_user_id": "5", "first_name": "Bo", "is_app_user": "true",
                                 "pic_square": "bo.png"}])")});
    // One answer makes one CHANGE event.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(stranger.isAlly);
    EXPECT_EQ(stranger.label, "Bo");
    EXPECT_EQ(stranger.worldName, "5");
    EXPECT_EQ(stranger.toString(), "Ally label: Bo, isAlly: true, picURL: bo.png, level: 0, xp: 0, worldName: 5, "
                                   "isPlaceholder: false, canPlaceGift: true");
    EXPECT_EQ(Ally(true).toString(), "Ally label: , isAlly: false, picURL: , level: 0, xp: 0, worldName: none, "
                                     "isPlaceholder: true, canPlaceGift: true");

    // Unlike getAlly(), an invitation does not create a record for an unknown ID.
    allies.invitedFriendToBeAlly("nobody");
    EXPECT_FALSE(allies.contains("nobody"));
    allies.addFriendNotPlaying(FriendItem{.user_id = "5"});
    // The same ID is now an ally and a friend who does not play. The first removal takes the ally
    // and leaves the friend; the second, finding no ally, takes the friend. `stranger` must not be
    // read from here on, as its record has left the list.
    allies.removeAlly("5");
    EXPECT_FALSE(allies.contains("5"));
    EXPECT_EQ(allies.friendsNotPlaying().size(), 1U);
    allies.removeAlly("5");
    EXPECT_THAT(allies.friendsNotPlaying(), IsEmpty());
}

} // namespace
} // namespace mirel::game
