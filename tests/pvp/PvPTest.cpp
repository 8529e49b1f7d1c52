#include "../village/VillageTest.h"

#include "game/module/pvp/PVPModule.h"
#include "game/module/pvp/PvPwindow.h"
#include "hud/Shortcuts.h"
#include "platform/HostPage.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "standin/HostPage.h"
#include "system/ui/ModalWindowManager.h"

namespace mirel::game {
namespace {

TEST(PvPmodel, PicksTheAdviceBandByTheFirstBoundThatTheChanceStaysWithin) {
    const std::pair<double, std::string_view> cases[] = {
        {0.05, "5"},   {0.0500001, "10"}, {0.33, "40"}, {0.95, "95"}, {0.9500001, "100"},
        {1, "100"},    {0, "5"},          {-0.2, "5"},  {NOT_A_NUMBER, "100"}};
    for (const auto& [chance, band] : cases)
        EXPECT_EQ(PvPmodel::chanceBand(chance), band) << chance;
}

class PvP : public VillageTest {
protected:
    static PvPmodel& pvp() { return PVPModule::pvp(); }
    static void event(const std::string& text) { shell::FrontController::instance().handleUIClientEvent(text); }
    void refused(const std::string& text) {
        event(text);
        play("expect error refused");
    }
};

TEST_F(PvP, TakesTargetsAsTheyComeAndRefusesMalformedOnes) {
    pvp().clearTargets();
    event("pvp_addTarget,r1,Tobin,3.7,4,2,0.5,0.25,0.75,male");
    event("pvp_addTarget,r1,Tobin again,1,0,0,0.1,0.1,0.1,male");
    for (const char* malformed : {"pvp_addTarget,r2,Marta,1,abc,0,0.5,0.5,0.5,female",
                                  "pvp_addTarget,r2,Marta,1,1,0,0.5,0.5,half,female",
                                  "pvp_addTarget,r2,Marta,1,1,0,0.5", "pvp_addTarget,,Nobody,1,1,0,0.5,0.5,0.5,male",
                                  "pvp_addTarget"})
        refused(malformed);

    ASSERT_EQ(pvp().getTargets().size(), 2u);
    const auto& first = *pvp().getTargets().front();
    EXPECT_EQ(first.level, 3u);
    EXPECT_EQ(first.wins, 4u);
    EXPECT_EQ(first.raidChance, 0.5);
    EXPECT_EQ(first.tradeChance, 0.25);
    EXPECT_EQ(first.partyChance, 0.75);
    EXPECT_EQ(first.gender, "male");
    EXPECT_EQ(pvp().getTarget("r1")->name, "Tobin");
}

TEST_F(PvP, ReadsOnlyTheTextOneAsAWinAndKeepsAResultWhoseTargetIsNotListed) {
    pvp().clearTargets();
    event("pvp_addTarget,r1,Tobin,3,4,2,0.5,0.25,0.75,male");
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"0", false}, {"true", false}, {"", false}};
    for (const auto& [win, isWin] : cases) {
        event(std::string("pvp_setDetails,") + win + ",r1,7,8,9,2,3,1*bakery,2*cottage,20*GOLD");
        ASSERT_TRUE(pvp().getResult());
        EXPECT_EQ(pvp().getResult()->isWin, isWin) << win;
    }
    const auto& result = *pvp().getResult();
    EXPECT_EQ(result.target->uid, "r1");
    EXPECT_EQ(result.raid, 7u);
    EXPECT_EQ(result.getStat(hud::scalarRow("PVP_TRADE_SCORE")), 8u);
    EXPECT_EQ(result.getStat(hud::scalarRow("GOLD")), 9u);
    EXPECT_EQ(result.buildingsThem, "2*cottage");

    const auto count = pvp().resultCount();
    event("pvp_setDetails,1,gone,1,1,1,1,1,,,");
    play("expect error pvp target not found : gone");
    EXPECT_EQ(pvp().resultCount(), count + 1);
    EXPECT_EQ(pvp().getResult()->target, nullptr);

    refused("pvp_setDetails,1,r1,7,8");
    refused("pvp_setDetails,1,r1,many,8,9,2,3,,,");
    EXPECT_EQ(pvp().resultCount(), count + 1);
}

TEST_F(PvP, FitsTheLongerGermanTallyIntoTheList) {
    model::Model::instance().setLocale("de_DE");
    play("tap PVP \n wait 1500 \n expect text STRING_Pvp_Name Nachbar");
    EXPECT_EQ(overflowingTexts({"STRING_Pvp_Wins", "STRING_Pvp_Losses", "STRING_Pvp_Level"}), Strings());
}

/// A result that the page sent before the contest never shows as its outcome; the page's answer does, and a
/// later one about an opponent no longer listed leaves the opponent's fields blank.
TEST_F(PvP, ShowsOnlyResultsThatCameAfterTheContestWasAskedFor) {
    play("tap PVP \n wait 1500 \n tap r2.interact_btn \n wait 300");
    auto* window = dynamic_cast<PvPwindow*>(shell::FrontController::instance().windowManager()->activeWindow());
    ASSERT_TRUE(window);
    event("pvp_setDetails,1,r1,7,8,9,2,3,,,");
    play("tap raid_btn \n wait 4000 \n expect text stats_them_mc.name_txt Marta Reed");
    EXPECT_EQ(window->screen(), PvPwindow::RESULT_FRAME);

    event("pvp_setDetails,0,gone,7,8,9,2,3,,,");
    play("expect error pvp target not found : gone \n expect text stats_them_mc.name_txt ");
    EXPECT_EQ(window->screen(), PvPwindow::RESULT_FRAME);
}

/// The player goes back to the list while a contest's outcome is on its way: the list is emptied to be asked for
/// again, and the outcome that comes before the new list still names the opponent it was asked about.
TEST_F(PvP, AnOutcomeThatComesAfterGoingBackToTheListStillNamesItsOpponent) {
    play("tap PVP \n wait 1500 \n tap r2.interact_btn \n wait 300 \n tap raid_btn \n wait 4000 \n tap backToList_btn");
    pvp().clearTargets(); // as it stands until the page lists the opponents again
    event("pvp_setDetails,0,r2,20,8,9,2,3,,,");
    ASSERT_TRUE(pvp().getResult());
    ASSERT_TRUE(pvp().getResult()->target);
    EXPECT_EQ(pvp().getResult()->target->name, "Marta Reed");
}

/// The skin serves every contest of the window: a win offers sharing, which posts once, and a loss after it
/// offers the invitation again.
TEST_F(PvP, EachOutcomeShowsItsOwnButtonAndAWinIsSharedOnce) {
    // Marta Reed pulls with 8 and at most 12 on her best day: the player's 12 always wins.
    play("tap PVP \n wait 1500 \n tap r2.interact_btn \n wait 300 \n tap raid_btn \n wait 4000");
    auto* window =
        dynamic_cast<PvPwindow*>(shell::FrontController::instance().windowManager()->activeWindow());
    ASSERT_TRUE(window);
    const auto shown = [window](std::string_view button) {
        const auto* child =
            std::static_pointer_cast<display::DisplayObjectContainer>(window->getSprite())->find(button);
        return child && child->visible();
    };
    play("expect text result_mc.STRING_Pvp_Victory You won!");
    EXPECT_TRUE(shown("share_btn"));
    EXPECT_FALSE(shown("inviteFriends_btn"));
    play("tap share_btn \n expect page RovenWeftTrellis.virals.publishActivity "
         R"(["PvP_Victory", {"opponentName": "Marta Reed", "contestType": "raid"}])");
    EXPECT_FALSE(shown("share_btn"));

    event("pvp_setDetails,0,r2,20,8,9,2,3,,,");
    play("expect text result_mc.STRING_Pvp_Defeat Not this time");
    EXPECT_TRUE(shown("inviteFriends_btn"));
    EXPECT_FALSE(shown("share_btn"));
    const auto received = session.standIn().page().received();
    EXPECT_EQ(std::ranges::count(received, std::string("RovenWeftTrellis.virals.publishActivity"),
                                 &standin::HostPage::Call::function),
              1);
}

/// Without a host page (on phones) nothing would answer the window, so the button stays hidden.
class PvPWithoutPage : public GameTest {};

TEST_F(PvPWithoutPage, KeepsTheButtonHidden) {
    ASSERT_FALSE(platform::HostPage::instance().available());
    auto button = create<display::Sprite>();
    button->setVisible(false);
    PVPModule::instance().setSkin(*button);
    EXPECT_FALSE(button->visible());
    EXPECT_FALSE(button->hasEventListener(display::MouseEvent::CLICK));
}

} // namespace
} // namespace mirel::game
