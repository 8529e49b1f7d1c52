/*
 * Starts the whole game on a pretended device and checks its social features from two sides: what
 * the game's singletons answer, and which calls reached the native half of the social SDK. Patches
 * go into the session before play(), which starts the game and waits for the SDK; faults go in
 * afterwards, right before the request that they hold back. Answers come through callbacks while
 * the game is driven, so a test captures a local and calls runUntil() until it changes. The last
 * two tests start the game themselves, since play() sets the text that turns the SDK on and waits
 * for it to be ready.
 */
#include "drive/Script.h"
#include "drive/Session.h"
#include "game/module/social/KPLXManager.h"
#include "game/module/social/NeighborGameData.h"
#include "game/module/social/SocialConnectionManager.h"
#include "kplx/controllers/DefaultController.h"
#include "kplx/controllers/KPLXController.h"
#include "platform/DataFolder.h"
#include "platform/ExtensionContext.h"
#include "platform/Files.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/native/KPLXHalf.h"
#include "shell/AuthenticationManager.h"
#include "standin/Sessions.h"
#include "standin/SocialNetwork.h"
#include "support/GameTest.h"
#include "system/nativebridge/NativeBridge.h"

#include <sstream>

namespace mirel::game {
namespace {

using platform::DeviceKind;
using platform::native::KPLXHalf;

/// The whole game on a phone, with the social SDK on, against the stand-in's social network.
class SocialGameTest : public GameTest {
protected:
    // May be called again in the same test once game.quit() has run. A failed ASSERT in here ends
    // only this helper: the calling test goes on with its next line.
    void play(DeviceKind kind) {
        game.options().device = kind;
        // The text and not the boolean, which leaves the SDK off, as OnlyTheTextTrueTurnsTheSdkOn
        // checks.
        game.options().config.set("KPLXEnabled", "true");
        game.start();
        ASSERT_TRUE(game.runUntil([] { return KPLXManager::instance().isReady(); }));
        // A new player is asked once, a second after the start, whether the game may send notifications.
        game.runFor(1500ms);
        // The manager may be null, and on a later start the question may be answered already, so
        // the button is tapped only while consent is being asked.
        const auto* notifications = nativebridge::NativeBridge::instance().getNotificationsManager();
        if (notifications && notifications->obtainingConsent())
            expect("tap no_btn");
    }

    // Runs a single script line, whatever its verb: tests pass taps and console commands as well
    // as expectations. What the script says is dropped on return.
    void expect(const std::string& line) {
        std::ostringstream said;
        drive::Script(game, said).run(line);
    }
    // Takes several lines in one string, parted by "\n", and runs them in order.
    void run(std::string_view lines) {
        std::ostringstream said;
        drive::Script(game, said).runAll(lines);
    }

    // The native side of the SDK, whose calls list holds the names of the calls made to it. The
    // lookup is dereferenced at once, so this is for a phone's game that has started. Ask again
    // after a restart: the tests count on a list that begins anew with each game.
    static KPLXHalf& half() {
        return *platform::NativeExtensions::instance().half<KPLXHalf>(kplx::KPLXController::EXTENSION_ID);
    }

    // gtest builds a new fixture for each test, so no test sees another's session. Within one
    // test, what the player allowed outlives quit() and the next start.
    drive::Session game;
};

// Both phones take their turn in one session, so each turn has to quit before the next one plays.
TEST_F(SocialGameTest, OnEachPhoneTheFirstLogInCompletesOnce) {
    for (const DeviceKind kind : {DeviceKind::IOS, DeviceKind::ANDROID}) {
        play(kind);
        const auto& opened = half().calls;
        EXPECT_EQ(std::ranges::count(opened, "openSession"), 1) << "only the community: nothing else is allowed yet";
        // An exact count, so asking more often than needed fails too. Asking opens nothing, which
        // is why openSession stays at 1 beside it.
        EXPECT_EQ(std::ranges::count(opened, "isSNAuthorized"), kind == DeviceKind::IOS ? 3 : 2)
            << "Facebook, and on iOS Game Center, are asked";
        EXPECT_FALSE(SocialConnectionManager::instance().neighbors().empty());
        EXPECT_FALSE(SocialConnectionManager::instance().requests().empty()) << "the welcome";
        game.quit();
    }
}

TEST_F(SocialGameTest, NeighboursLevelsAndWorldsAreTheGameServers) {
    play(DeviceKind::IOS);
    const auto& known = SocialConnectionManager::instance().neighborGameData();
    ASSERT_TRUE(known.contains("resident-r6"));
    EXPECT_EQ(known.at("resident-r6")["level"], Value(9));
    EXPECT_FALSE(known.at("resident-r6").contains("worldName")) << "no game opens a resident's village";

    // A player is at the level of their latest snapshot, and at the first level before they sent one.
    const std::string me = shell::AuthenticationManager::instance().userId();
    Value answer;
    // The old answer is cleared first. Without that, runUntil() would return at once on the second
    // call, with the first call's answer still in place.
    const auto ask = [&] {
        answer = nullptr;
        NeighborGameData::request({me, "nobody", "resident-r99"}, {this, [&](const Value& byId) { answer = byId; }});
        EXPECT_TRUE(game.runUntil([&] { return !answer.isNull(); }));
    };
    ask();
    // Three ids are asked for and one entry comes back: an unknown id is left out of the map, not
    // answered with null or a default level.
    EXPECT_EQ(answer, Value::map({{me, Value::map({{"uid", me}, {"worldName", me}, {"level", 1}})}}))
        << "nobody else is anybody";
    // The player stands at level 1, and three levels' worth of reward makes 1 + 3 = 4. The sync
    // then sends the snapshot that the server takes the level from, and the second of running lets
    // it arrive before ask() is called again.
    expect("console reward 3*LEVEL");
    expect("console sync");
    game.runFor(1s);
    ask();
    EXPECT_EQ(answer[me]["level"], Value(4));
}

TEST_F(SocialGameTest, ANeighboursPortraitComesDownOnceAndThenFromTheCache) {
    play(DeviceKind::IOS);
    auto& social = SocialConnectionManager::instance();
    const auto hollis = std::ranges::find_if(social.neighbors(),
                                             [&](const auto& user) { return social.getPreferredName(user.get()) == "Hollis"; });
    // Checked before the iterator is dereferenced, which the next line does.
    ASSERT_NE(hollis, social.neighbors().end());
    const auto network = social.getPreferredNetwork(**hollis);
    EXPECT_EQ(network.value(), KPLXSocialNetwork::COMMUNITY) << "Hollis is not on Facebook";

    // The 64 by 64 square gives the frame its size; the portrait is measured against it below.
    auto frame = create<display::Sprite>();
    frame->addNew<display::Sprite>().graphics().beginFill(0x6b4226).drawRect(0, 0, 64, 64);
    bool arrived = false;
    social.getPhoto(network, *hollis, frame, {this, [&] { arrived = true; }});
    ASSERT_TRUE(game.runUntil([&] { return arrived; }));
    // The square stays as child 0 and the portrait goes on top as child 1. The callback comes once
    // the portrait is in place, so no further wait is needed.
    ASSERT_EQ(frame->numChildren(), 2);
    EXPECT_DOUBLE_EQ(frame->getChildAt(1)->width(), 64) << "the portrait fills its frame";
    EXPECT_TRUE(platform::fileExists(
        platform::DataFolder::instance().cachePath("kplxUserPhotoCache/8_" + (*hollis)->kplxID() + ".jpg")));
    EXPECT_EQ(std::ranges::count(half().calls, "getUserPhotoThumbnail"), 1);
}

TEST_F(SocialGameTest, FacebookOnceAllowedIsOpenedAtTheNextStart) {
    play(DeviceKind::ANDROID);
    auto& social = SocialConnectionManager::instance();
    // Empty until the callback runs, which keeps "no answer yet" apart from an answer that reports
    // a failure.
    std::optional<KPLXStatus> loggedIn;
    social.facebookLogin({this, [&](const KPLXStatus& status) { loggedIn = status; }});
    ASSERT_TRUE(game.runUntil([&] { return loggedIn.has_value(); }));
    EXPECT_TRUE(loggedIn->isSuccess());
    EXPECT_TRUE(social.isLoggedIntoFacebook());
    // The log-in is answered before the list of friends need be there, so the list gets a wait of
    // its own.
    ASSERT_TRUE(game.runUntil([&] { return !social.fbFriends().empty(); }));

    // Nothing calls facebookLogin() after this restart. The two sessions are the community's and
    // Facebook's, and both the log-in and the friends must be there as soon as play() returns. The
    // manager is asked for anew, because the reference above was taken from the game that quit.
    game.quit();
    play(DeviceKind::ANDROID);
    EXPECT_EQ(std::ranges::count(half().calls, "openSession"), 2);
    EXPECT_TRUE(SocialConnectionManager::instance().isLoggedIntoFacebook());
    EXPECT_FALSE(SocialConnectionManager::instance().fbFriends().empty());
}

TEST_F(SocialGameTest, AFeedPostSignsInToFacebookFirst) {
    game.options().patches.push_back(MIREL_SOCIAL_PATCH);
    play(DeviceKind::ANDROID);
    auto& social = SocialConnectionManager::instance();
    std::optional<KPLXStatus> posted;
    social.publishViral("wishingWell_Publish", Value::map({{"item", "honey"}}),
                        {this, [&](const KPLXStatus& status) { posted = status; }});
    ASSERT_TRUE(game.runUntil([&] { return posted.has_value(); }));
    EXPECT_TRUE(posted->isSuccess());
    EXPECT_TRUE(social.isLoggedIntoFacebook());
    // A copy, so that the two searches below walk one list that stays as it is. The first
    // openSession is the community's, made during play(); the search for Facebook's begins one
    // place after it.
    const auto calls = half().calls;
    const auto login = std::ranges::find(calls, "openSession");
    EXPECT_NE(std::find(login + 1, calls.end(), "openSession"), calls.end()) << "Facebook's session";
    EXPECT_EQ(std::ranges::count(calls, "publishActivity"), 1);
    // The post reached the network with the viral's texts, on Facebook.
    const Value posts = game.standIn().socialActivities();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]["network"], Value(1));
    EXPECT_EQ(posts[0]["activity"]["ACTIVITY_KEY_NAME"], Value("A gift for you"));
    EXPECT_EQ(posts[0]["activity"]["ACTIVITY_KEY_LINK_TITLE"], Value("Come to the village"));

    // An unknown viral is passed over: it may warn, but it must not add to the errors that the
    // session collects.
    social.publishViral("noSuchViral");
    EXPECT_TRUE(game.errors().empty()) << "a warning, not an error";
}

TEST_F(SocialGameTest, ALateGameCenterLogInTellsThePlayerOnceItsOwnWaitIsOver) {
    play(DeviceKind::IOS);
    auto& social = SocialConnectionManager::instance();
    int finished = 0;

    // A second log-in starts its own wait: the first one's no longer counts.
    game.addFault("/social/session", standin::Fault::LATE);
    social.gameCenterLogin({this, [&] { ++finished; }});
    game.skip(3s);
    // Three seconds in, the second log-in begins. After 2.5 more, the first is 5.5 seconds old and
    // would have raised the notice if its wait still counted, while the second is only 2.5 seconds
    // old.
    social.gameCenterLogin({this, [&] { ++finished; }});
    game.skip(2500ms);
    game.clearFaults();
    // Each log-in keeps its own callback: the second takes over the wait, but the first is still
    // called back.
    ASSERT_TRUE(game.runUntil([&] { return finished == 2; }));
    expect("expect window none");

    game.addFault("/social/session", standin::Fault::LATE);
    social.gameCenterLogin({this, [&] { ++finished; }});
    game.skip(5500ms);
    game.clearFaults();
    expect("expect window NoticePopup");
    EXPECT_TRUE(game.runUntil([&] { return finished == 3; })) << "a late success still finishes";
}

TEST_F(SocialGameTest, TheHandleEditorSendsTheHandleAndShowsARefusal) {
    play(DeviceKind::ANDROID);
    auto& social = SocialConnectionManager::instance();
    auto field = create<display::TextField>();
    field->setInput(true);
    auto limit = create<display::TextField>();
    auto button = create<display::Sprite>();
    int changed = 0;
    // Registering fills the field with the current handle, sets its limit and writes the limit's
    // text, all before it returns.
    social.registerPIDChange(field, limit.get(), button, {this, [&] { ++changed; }});
    EXPECT_EQ(field->text(), social.playerHandle());
    // The network's own limit, said and kept.
    EXPECT_EQ(field->maxChars(), standin::SocialNetwork::HANDLE_LIMIT);
    EXPECT_EQ(limit->text(), "Up to 20 letters");

    // The handle is the player's text, never markup.
    field->setText("Fish&amp;Chips");
    // The event goes straight to the sprite, which is on no window here, so no script line could
    // tap it.
    button->dispatchEvent(display::MouseEvent(display::MouseEvent::CLICK));
    ASSERT_TRUE(game.runUntil([&] { return changed == 1; }));
    EXPECT_EQ(social.playerHandle(), "Fish&amp;Chips");
    social.unRegisterPIDChange();
    // The button may be null: Enter in the field is then the way to send. Filling the field again
    // must give back the handle letter for letter, with "&amp;" not turned into "&".
    social.registerPIDChange(field, limit.get(), nullptr, {this, [&] { ++changed; }});
    EXPECT_EQ(field->text(), "Fish&amp;Chips");

    // Enter sends as well; a name that is taken is refused with a notice, and nothing is called back.
    field->setText("TobinTheMiller");
    field->dispatchEvent(display::KeyboardEvent(display::KeyboardEvent::KEY_DOWN, 13));
    expect("expect window NoticePopup");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(social.playerHandle(), "Fish&amp;Chips");

    // A refusal by the network is also reported as an error, so the script has to expect it here.
    expect("expect error Error setting new player handle");
    expect("tap ok_btn");
    // This name has 21 letters, one over the limit of 20. setText() puts it in whole although
    // maxChars is set, so it is the editor's own check that has to stop it.
    field->setText("TobinTheMillerOfMirel");
    field->dispatchEvent(display::KeyboardEvent(display::KeyboardEvent::KEY_DOWN, 13));
    expect("expect window NoticePopup");
    field->setText("");
    field->dispatchEvent(display::KeyboardEvent(display::KeyboardEvent::KEY_DOWN, 13));
    // Time for a call that should not be made to show up in the count. The two that are counted
    // are the accepted handle and the taken one.
    game.runFor(200ms);
    EXPECT_EQ(std::ranges::count(half().calls, "changePlayerHandle"), 2)
        << "an empty field and one over the limit send nothing";
}

TEST_F(SocialGameTest, AGameWhoseSessionTheNetworkNoLongerKnowsOpensAnother) {
    play(DeviceKind::IOS);
    auto& network = game.standIn();
    const auto session = [&](const std::string& userId, const std::string& authKey) {
        return network.askSocial(
            "session", Value::map({{"network", 8}, {"gameAccountID", userId}, {"authKey", authKey}}));
    };
    // The friend's session is opened before the flood below. Sessions are kept per person, so
    // those opened for the player do not push out the friend's, and its token still works at the
    // end.
    const auto friendOnAnotherPhone = network.newAccount();
    const std::string friendsToken =
        session(friendOnAnotherPhone.userId, friendOnAnotherPhone.authKey)["token"].toText();
    run("console social refresh \n wait 500 \n console social \n expect console neighbours: Elsie Brook,");

    // The network keeps the latest few sessions of a person: those that the game's account opens elsewhere
    // push out the game's own, as a restart that forgot it would.
    const std::string me = shell::AuthenticationManager::instance().userId();
    const Value record =
        json(platform::readFile(game.options().dataDir + "/standin/" + me + ".json").valueOr("{}"));
    // As many new sessions as the network keeps for one person: just enough to leave no place for
    // the one that the game holds.
    for (std::size_t opened = 0; opened < standin::Sessions::KEPT_PER_PERSON; ++opened)
        ASSERT_EQ(session(me, record["authKey"].toText())["status"], Value(0));

    // The letterbox lists the welcome, and a gift reaches the friend.
    run("console social refresh \n wait 500 \n console social \n expect console REQUEST_TYPE_INVITE");
    run("console social gift gift_honey Settler2 \n wait 500");
    // Read with the friend's own token, so the gift is seen where it arrives and not where the
    // game says that it sent it. Opening a new session must also go without an error, as the last
    // line checks.
    const Value received = network.askSocial("requests", Value::map({{"token", friendsToken}}));
    EXPECT_THAT(toJson(received["requests"]), testing::HasSubstr("gift_honey"));
    EXPECT_EQ(game.errors(), Strings());
}

TEST_F(SocialGameTest, OnlyTheTextTrueTurnsTheSdkOn) {
    game.options().device = DeviceKind::ANDROID;
    // A boolean, where the other tests set the text "true".
    game.options().config.set("KPLXEnabled", true);
    game.start();
    EXPECT_TRUE(SocialConnectionManager::instance().isOff());
    EXPECT_FALSE(SocialConnectionManager::instance().socialFeaturesEnabled);
    EXPECT_TRUE(half().calls.empty());
}

TEST_F(SocialGameTest, TheDesktopKeepsItsHarmlessAnswers) {
    game.options().device = DeviceKind::DESKTOP;
    game.options().config.set("KPLXEnabled", "true");
    game.start();
    auto& social = SocialConnectionManager::instance();
    EXPECT_TRUE(social.isOff());
    // Each callback adds 1 only for a success, and the strangers' only with an empty list. No
    // frame runs between the calls and the check, so a sum of 2 means that both were answered
    // inside the call itself.
    int answered = 0;
    social.getStrangers({this, [&](const KPLXStatus& status, const UserList& users) {
                             answered += status.isSuccess() && users.empty();
                         }});
    social.facebookLogin({this, [&](const KPLXStatus& status) { answered += status.isSuccess(); }});
    EXPECT_EQ(answered, 2) << "before returning";
    // The same list each time, not a new one per call, so begin() and end() taken from two calls
    // belong together.
    EXPECT_EQ(&social.neighbors(), &social.neighbors());
    EXPECT_EQ(social.getPreferredName(nullptr), "");
    EXPECT_FALSE(social.canAcceptGifts());
    EXPECT_FALSE(KPLXManager::instance().isReady());
    EXPECT_TRUE(game.errors().empty());
}

} // namespace
} // namespace mirel::game
