/*
 * Drives four side features of the game: fly texts, the shiny grab minigame, its award titles and
 * the choice of a crop. Most tests start the game, move its clock on with `runFor`, and then read
 * the display tree or the texts that left through the front controller. Those texts land in `sent`
 * only once `recordChannel` has replaced the callback, so tests call it after `start`.
 */
#include "drive/Script.h"
#include "game/module/farming/FarmingModule.h"
#include "game/module/flyText/FlyTextModule.h"
#include "game/module/shinyGrab/DooberGrabModule.h"
#include "game/module/shinyGrab/DooberGrabView.h"
#include "hud/HUD.h"
#include "hud/widgets/Doober.h"
#include "iso/VillageTest.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"

namespace mirel::game {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

class SideShowsTest : public iso::VillageTest {
protected:
    /// From here on, what the game would tell the engine goes into `sent`.
    void recordChannel() {
        shell::FrontController::instance().setCallback({this, [this](const std::string& text) {
                                                            // Texts that start with "$" are left out, so tests
                                                            // can compare `sent` as a whole.
                                                            if (!text.starts_with("$"))
                                                                sent.push_back(text);
                                                        }});
    }

    Strings sent;
};

TEST_F(SideShowsTest, AFifthFlyTextReplacesTheOldestAndAllStayOnScreenUntilTheyFade) {
    start();
    const auto& layer = hud::HUD::instance().flytextLayer();
    for (const char* text : {"one", "two", "three", "four", "five"})
        FlyTextModule::instance().spawnGenericFlyTextFromLocation(text, -50, 300);
    game.runFor(500ms);

    Strings shown;
    for (const auto& entry : layer.children()) {
        const auto& field = *entry->asContainer()->findText("text_container.notEnough_txt");
        shown.push_back(field.text());
        // The texts spawn at x = -50. A centre at half the text's width puts the left edge at
        // about 0, so the text was moved to fit.
        EXPECT_NEAR(field.getBounds(nullptr).center().x, field.textWidth() / 2, 1);
    }
    // "five" stands first because it takes over the place of "one"; the children are not sorted by
    // age.
    EXPECT_THAT(shown, ElementsAre("five", "two", "three", "four"));
    game.runFor(1100ms);
    EXPECT_EQ(layer.numChildren(), 0);
}

TEST_F(SideShowsTest, TheShinyGrabReportsTheHighestCompletedLevelWhenTimeRunsOut) {
    // "hard" comes first in the list but has index 10, so the levels must be played by index,
    // compared as numbers.
    start(R"({"Constant": [{"uid": "ENABLE_SHINY_GRAB_MINIGAME", "string": "TRUE"},
                           {"uid": "SHOW_SHINY_GRAB_PROGRESS_TEXT", "string": "true"}],
              "SHINY_GRAB": [{"uid": "hard", "index": 10, "required_shinies": 3, "allowed_time": 4},
                             {"uid": "easy", "index": 2, "required_shinies": 2, "allowed_time": 3,
                              "titles": ["Nice!"]}]})");
    recordChannel();
    const auto& view = DooberGrabManager::instance().getView();
    const auto pickUp = [&] {
        hud::Doober::eventDispatcher().dispatchEvent(hud::Doober::EVT_ATTAIN_DOOBER);
        return view.getChildAt(0)->asContainer()->findText("bonusLevel_txt")->text();
    };

    // One of two shinies in the 3 seconds allowed: the round ends with no completed level, so
    // nothing is sent.
    EXPECT_EQ(pickUp(), "1 of 2");
    game.runFor(3200ms);
    EXPECT_EQ(view.numChildren(), 0);
    EXPECT_EQ(sent, Strings());

    // The new round is still open after 2.5 of its 3 seconds. The second pick-up completes "easy"
    // and shows its title, and the next one already counts for "hard". That level runs out after 4
    // seconds, so the report names "easy".
    pickUp();
    game.runFor(2500ms);
    EXPECT_LT(view.getChildAt(0)->alpha(), 1);
    EXPECT_EQ(pickUp(), "Nice!");
    EXPECT_EQ(pickUp(), "1 of 3");
    game.runFor(4200ms);
    EXPECT_THAT(sent, ElementsAre("\"shinyGrabWin easy\""));
}

TEST_F(SideShowsTest, EveryAwardTitleComesUpOnceARound) {
    DooberGrabLevel level;
    level.titles = {"A", "B", "C"};
    // All rounds draw from the same level, so after three draws the titles must be dealt anew. The
    // order within a round is free.
    for (int round = 0; round < 4; ++round)
        EXPECT_THAT((Strings{level.drawTitle(), level.drawTitle(), level.drawTitle()}),
                    UnorderedElementsAre("A", "B", "C"));
}

TEST_F(SideShowsTest, ChoosingACropSwapsItForThePlotOfTheWindow) {
    start();
    FarmingModule::instance().setup();
    recordChannel();
    shell::FrontController::instance().handleUIClientEvent("showFarming,7");
    drive::Script script(game, std::cout);
    script.runAll("expect text paging_txt 1 / 1 \n tap wheat_field.purchase_btn \n expect window none");
    // The message joins the plot 7 from the event that opened the window with the crop that was
    // tapped.
    EXPECT_THAT(sent, ElementsAre("\"swapCrop 7 wheat_field\""));
    EXPECT_EQ(FarmingModule::instance().currentlySelectedPlotId, "");
    EXPECT_EQ(amountOf("GOLD"), 250);
}

} // namespace
} // namespace mirel::game
