/*
 * Drives the blitz challenges as the web page does, by text events, and checks the popups, the
 * newsfeed and the messages that go back to the page. An event is a name followed by fields split
 * by commas, with a star before a player's id. The Blitz fixture sends them into a sample village,
 * finds the popup that opened and reads its fields, while taps and waits go through the script
 * player. The last test starts the race game in a session of its own instead.
 */
#include "../village/VillageTest.h"
#include "drive/Targets.h"

#include "game/module/minigame/BlitzChallengeModule.h"
#include "game/module/minigame/BlitzNewsfeedModel.h"
#include "game/module/social/AlliesList.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "system/ui/ModalWindowManager.h"

#include <sstream>

namespace mirel::game {
namespace {

/// The blitz challenges in the sample village. Only the game code "talvorn" sets the module up, so the
/// fixture does it itself.
class Blitz : public VillageTest {
protected:
    Blitz() {
        BlitzChallengeModule::instance().setup();
        auto& allies = shell::FrontController::instance().getAllyList();
        allies.getAlly("p7").label = "Pippa";
        // The angle brackets must come out unchanged in the texts below, so a player's name may
        // not be read as markup.
        allies.getAlly("p8").label = "Bram <the bold>";
    }
    static void event(const std::string& text) { shell::FrontController::instance().handleUIClientEvent(text); }
    static ui::IWindow* active() { return shell::FrontController::instance().windowManager()->activeWindow(); }
    template <class Popup>
    Popup* opened() {
        // Gives the popup time to come in before it is looked up. The result is null when no
        // window is open or when it is of another type, so callers assert it before use.
        play("wait 500");
        return dynamic_cast<Popup*>(active());
    }
    static std::string text(ui::IWindow& popup, std::string_view field) {
        auto* shown = dynamic_cast<display::DisplayObjectContainer*>(popup.getSprite().get())->findText(field);
        // A missing field gives a text of its own, so that a failed comparison tells it apart from
        // a field that is there but empty.
        return shown ? shown->text() : "(none)";
    }
};

TEST_F(Blitz, ListsResultsOfKnownAlliesNewestFirstAndTellsEachOutcome) {
    auto& feed = BlitzNewsfeedModel::instance();
    // The feed is shared and may hold items already, so the test counts from here and expects its
    // own four in front of them.
    const std::size_t before = feed.getItems().size();
    event("blitz_addNewsfeedResult,*p7,5,0");
    event("blitz_addNewsfeedResult,*p7,20,1");
    event("blitz_addNewsfeedResult,*p8,10,2");
    event("blitz_addNewsfeedResult,*p7,1,7");
    // No ally has this id, so the event reports an error and adds no item. With the two malformed
    // ones below, seven events leave four items.
    event("blitz_addNewsfeedResult,*nobody,30,1");
    play("expect error null allyList data for BlitzNewsfeedItem : nobody");
    for (const char* malformed : {"blitz_addNewsfeedResult,*p7,20", "blitz_addNewsfeedResult,*p7,soon,1"}) {
        event(malformed);
        play("expect error blitz_addNewsfeedResult refused");
    }

    const auto& items = feed.getItems();
    ASSERT_EQ(items.size(), before + 4);
    const std::pair<std::uint32_t, std::string> expected[] = {{20, "You beat Pippa!"},
                                                              {10, "Wow! You and Bram <the bold> tied!"},
                                                              {5, "Pippa beat you."},
                                                              {1, "??"}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(items[i].time, expected[i].first);
        EXPECT_EQ(items[i].desc(), expected[i].second);
        // The star of the event is not part of the stored id.
        EXPECT_EQ(items[i].userId, i == 1 ? "p8" : "p7");
    }
}

TEST_F(Blitz, ComparesScoresAsNumbersAndTellsATieWithTheWinTitle) {
    using Outcome = BlitzFinishChallengePopup::Outcome;
    // As text "120" sorts before "95", since "1" comes before "9", and the first two cases would
    // come out swapped.
    const std::tuple<const char*, const char*, Outcome> cases[] = {
        {"120", "95", Outcome::WIN}, {"95", "120", Outcome::LOSS}, {"40", "40", Outcome::TIE}};
    for (const auto& [mine, theirs, outcome] : cases)
        EXPECT_EQ(BlitzFinishChallengePopup::outcomeOf(mine, theirs), outcome) << mine << " " << theirs;

    // Without the hidden-object screens the finish opens over the village.
    event("blitz_finishChallengePopup,toon3,*p7,40,40,2,1");
    auto* tie = opened<BlitzFinishChallengePopup>();
    ASSERT_TRUE(tie);
    EXPECT_EQ(text(*tie, "title_txt"), "Race over!");
    EXPECT_EQ(text(*tie, "desc_txt"), "You and Pippa both scored 40. A tie!");
    EXPECT_EQ(text(*tie, "wins_txt"), "2");
    play("tap ok_btn \n wait 500 \n expect page Mirel.send [\"dismissBlitzAvatar toon3\"]");

    // The player's own score comes first: 3 against Bram's 20 is a loss, and the text names the
    // winner's 20. The first field, the avatar, is what the page gets back when a popup is
    // dismissed, as with toon3 above.
    event("blitz_finishChallengePopup,toon4,*p8,3,20,2,2");
    auto* loss = opened<BlitzFinishChallengePopup>();
    ASSERT_TRUE(loss);
    EXPECT_EQ(dynamic_cast<display::MovieClip*>(loss->getSprite().get())->currentFrameLabel(), "LOSS");
    EXPECT_EQ(text(*loss, "desc_txt"), "Bram <the bold> scored 20 and wins this race.");
    play("tap close_btn \n wait 500 \n expect window none");
}

TEST_F(Blitz, AnOfferAcceptedPlaysTheRaceAndAForfeitAnswersThePage) {
    // The trailing comma leaves the last field empty, which is accepted; a score that is no number
    // is refused, as a later test shows.
    event("blitz_acceptChallengePopup,toon9,*p7,lakeblitz_sc,80,3,");
    auto* accept = opened<BlitzAcceptChallengePopup>();
    ASSERT_TRUE(accept);
    EXPECT_EQ(text(*accept, "desc_txt"), "Pippa scored 80 at the lakeshore. Can you beat that?");
    // A forfeit tells the page two things, the scene given up and the avatar to dismiss, and
    // starts no race.
    play("tap forfeit_btn \n wait 500 \n expect page Mirel.send [\"forfeitBlitz lakeblitz_sc\"] \n"
         "expect page Mirel.send [\"dismissBlitzAvatar toon9\"] \n expect window none");

    // An offer has no avatar field, so the opponent comes first.
    event("blitz_offerChallengePopup,*p8,lakeblitz_sc,1,4");
    ASSERT_TRUE(opened<BlitzOfferChallengePopup>());
    play("tap ok_btn \n wait 3000 \n expect page Mirel.send [\"startHog lakeblitz_sc\"] \n"
         "expect window Minigame_HOG");
}

TEST_F(Blitz, AnOpponentThatThePageTellsOfAfterTheEventIsNamedWhenTheAlliesChange) {
    // Nobody is known as p9 yet. Unlike a newsfeed result, an offer from an unknown opponent still
    // opens, with the name left blank.
    event("blitz_offerChallengePopup,*p9,lakeblitz_sc,0,0");
    auto* offer = opened<BlitzOfferChallengePopup>();
    ASSERT_TRUE(offer);
    EXPECT_EQ(text(*offer, "name_txt"), "You and ");
    auto& allies = shell::FrontController::instance().getAllyList();
    allies.getAlly("p9").label = "Ida";
    allies.getAlly("p9").picURL = "friend_portrait.png";
    // Comes after both the name and the picture are set, so that whoever hears of the change finds
    // them complete. The open popup is refreshed in place: offer stays the same object.
    allies.update();
    EXPECT_EQ(text(*offer, "name_txt"), "You and Ida");
    EXPECT_EQ(text(*offer, "desc_txt"), "Race Ida along the lakeshore: who finds everything faster?");
    // The face fills the frame, which was emptied while there was none to show.
    play("wait 1000");
    auto* frame = dynamic_cast<display::MovieClip*>(offer->getSprite().get())->findClip("friendPic_mc");
    // Exactly one child, the portrait, with nothing else left in the frame.
    ASSERT_TRUE(frame && frame->numChildren() == 1);
    EXPECT_NEAR(frame->width(), 128, 1);
    play("tap close_btn \n wait 500 \n expect window none");
}

TEST_F(Blitz, RefusesMalformedEventsAndOpensNothing) {
    // Each event breaks in one place: an unknown scene, missing fields, a score or a count that is
    // no number, or a star with no id after it.
    for (const char* malformed : {"blitz_offerChallengePopup,*p7,no_such_sc,1,1", "blitz_offerChallengePopup,*p7",
                                  "blitz_acceptChallengePopup,toon1,*p7,lakeblitz_sc,lots,1,1",
                                  "blitz_startChallengePopup,*p7", "blitz_finishChallengePopup,toon1,*,3,4,1,1",
                                  "blitz_finishChallengePopup,toon1,*p7,3,4,many,1"}) {
        event(malformed);
        play("expect error refused");
    }
    // One check serves all six events, as nothing in the loop closes a window; the wait gives a
    // popup time to appear.
    play("wait 500 \n expect window none");
}

/// The race game itself, with the modules of its own game code.
class RaceGame : public GameTest {
protected:
    RaceGame() { session.start(); }

    // Built with its config before the constructor's body calls start(), so the game code is known
    // when the modules are set up.
    drive::Session session{{.config = Value::map({{"manifest_appname", "talvorn"}})}};
};

TEST_F(RaceGame, ShowsOnlyTheButtonsThatLeadSomewhere) {
    std::ostringstream output;
    drive::Script script(session, output);
    // The race game opens with an offer of its own, with no event sent by the test. It is closed
    // first, so that the buttons are looked for without a popup over them.
    script.runAll("expect window BlitzOfferChallengePopup \n tap close_btn \n wait 500");
    // It has no settings window, and its default menu is empty; its gazette and statistics it has.
    EXPECT_FALSE(drive::findShowing("settings_btn"));
    EXPECT_FALSE(drive::findShowing("defaultStrip.menuButton"));
    EXPECT_TRUE(drive::findShowing("newspaper_btn"));
    script.runAll("tap info_btn \n expect window StatsWindow");
    EXPECT_EQ(session.errors(), Strings());
}

} // namespace
} // namespace mirel::game
