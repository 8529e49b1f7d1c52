/*
 * Checks through a running game when the info button of the top bar shows, and that two texts of
 * the window it opens fit in German.
 */
#include "../village/VillageTest.h"

#include "hud/HUD.h"
#include "hud/bars/TopBar.h"
#include "model/Model.h"
#include "model/player/WorldModel.h"
#include "platform/display/Display.h"

namespace mirel::game {
namespace {

using StatsButton = VillageTest;

TEST_F(StatsButton, ShowsOnlyInTheHomePlaceOfTheOwnWorld) {
    display::DisplayObject* button = hud::HUD::instance().topBar()->sprite()->find("home_mc.info_btn");
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->visible());

    play(R"(call cheat.player.reward {"value": "GOTO:place2"})" "\n wait 5000");
    EXPECT_FALSE(button->visible());
    play(R"(call cheat.player.reward {"value": "GOTO:place1"})" "\n wait 5000");
    EXPECT_TRUE(button->visible());

    auto& world = model::Model::instance().worldModel();
    // At a neighbour's the button hides even though the player had just returned to place1; the
    // game has to run on before it follows.
    world.visitNeighbor("1000002");
    session.runFor(500ms);
    EXPECT_FALSE(button->visible());
    world.comeHome();
    session.runFor(500ms);
    EXPECT_TRUE(button->visible());
}

TEST_F(StatsButton, FitsTheGermanLimitOfANameUnderIt) {
    // Set before the tap, so that the window opens with German texts.
    model::Model::instance().setLocale("de_DE");
    play("tap info_btn \n expect text characterLimit_txt Max. 20 Zeichen, ohne Leerzeichen");
    // An empty list means that neither text overflows.
    EXPECT_EQ(overflowingTexts({"characterLimit_txt", "STRING_StatWindow_Name"}), Strings());
}

} // namespace
} // namespace mirel::game
