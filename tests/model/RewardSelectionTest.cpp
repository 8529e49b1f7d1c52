/*
 * Opens a reward selection window on a small test skin and clicks its parts by name, then checks
 * which commands go out. A click on a choice asks for that one item, while the purchase button
 * asks for the whole set at a price. The first request that goes out shuts out the other kind. The
 * client data entry under the selection's uid records whether a choice still awaits its answer.
 */
#include "ModelTest.h"

#include "game/module/rewardSelection/RewardSelectionModule.h"
#include "hud/HUD.h"
#include "platform/display/Display.h"
#include "platform/movie/MovieLibrary.h"
#include "system/ui/IWindow.h"
#include "system/ui/UIRegistry.h"

namespace mirel::model {
namespace {

constexpr const char* TAKE_ONE = "player.rewardselection.rewardItem";
constexpr const char* TAKE_ALL = "player.rewardselection.rewardAll";

class RewardSelection : public ModelTest {
protected:
    // The content row and the skin's symbols have to be in place before createWindow, which builds
    // the window from them.
    RewardSelection() {
        module.setup();
        loadContent(
            R"({"RewardSelection": [{"uid": "gift", "[items@RewardSelectionItem]": "a b c", "cost": ["5*GEMSTONE"]}]})");
        EXPECT_TRUE(display::MovieLibrary::instance().load(
            R"({"package": "test", "symbols": {"RewardSelectionPopup_mc": {"children": [
            {"name": "obj_{n}", "repeat": 2, "area": [90, 90]}, {"name": "purchase_btn", "area": [90, 40]},
            {"name": "close_btn", "area": [40, 40]}]}}})"));
        ui::UIRegistry::instance().registerSkin("test", "");
        window = module.createWindow("gift");
    }

    // The skin is the first child of the window's sprite, and named parts are looked up inside it.
    display::DisplayObject& part(std::string_view name) {
        const auto& skin = *window->getSprite()->asContainer()->getChildAt(0);
        return skin.asContainer()->require(name);
    }

    void click(std::string_view name) {
        part(name).dispatchEvent(display::MouseEvent(display::MouseEvent::CLICK));
    }

    game::RewardSelectionModule& module = game::RewardSelectionModule::instance();
    std::shared_ptr<ui::IWindow> window;
};

TEST_F(RewardSelection, TakesOneChoiceAndStaysPendingUntilItIsConfirmed) {
    // Enough to pay for the whole set, so the purchase button's silence below comes from the
    // choice already made and not from the price.
    player.setScalar("GEMSTONE", 5);
    EXPECT_FALSE(part("close_btn").visible());
    for (const auto* name : {"obj_2", "obj_2", "obj_1", "purchase_btn"})
        click(name);

    // obj_2 stands for the second item, "b". Three further clicks add no command.
    EXPECT_THAT(commands.sent(TAKE_ONE, "uid"), ElementsAre("b"));
    EXPECT_THAT(commands.sent(TAKE_ALL), IsEmpty());
    // "1" marks the choice as pending, and only the command's success turns it into "0".
    EXPECT_EQ(player.clientData().getStringData("gift"), "1");
    commands.succeed(TAKE_ONE, "success");
    EXPECT_EQ(player.clientData().getStringData("gift"), "0");
}

TEST_F(RewardSelection, TakingAllNeedsItsPrice) {
    click("purchase_btn");
    EXPECT_THAT(commands.sent(TAKE_ALL), IsEmpty());

    player.setScalar("GEMSTONE", 5);
    click("purchase_btn");
    // The whole set has been asked for by now, so a click on a single choice sends nothing.
    click("obj_1");
    EXPECT_THAT(commands.sent(TAKE_ALL, "uid"), ElementsAre("gift"));
    EXPECT_THAT(commands.sent(TAKE_ONE), IsEmpty());
}

TEST_F(RewardSelection, AnUnknownUidOpensNothing) {
    EXPECT_EQ(module.createWindow("typo"), nullptr);
    // An unknown uid must leave no entry in the client data either.
    EXPECT_FALSE(player.clientData().hasData("typo"));
}

} // namespace
} // namespace mirel::model
