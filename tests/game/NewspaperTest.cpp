/*
 * Drives the newspaper from outside, through its button in the top bar, and watches the window
 * manager for the result. The button depends on the place and on the notice content, and a change
 * of place takes the newspaper away whether it is open or still queued. Windows and pictures need
 * time, so most steps wait with runUntil() or runFor() before they look.
 */
#include "../iso/VillageTest.h"
#include "game/module/newspaper/NewspaperModule.h"
#include "game/module/stats/StatsModule.h"
#include "hud/HUD.h"
#include "hud/bars/TopBar.h"
#include "model/content/CoreCodecs.h"
#include "model/player/PlaceModel.h"
#include "model/player/WorldModel.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "system/ui/ModalWindowManager.h"

namespace mirel::game {
namespace {

using namespace display;

class Newspaper : public iso::VillageTest {
protected:
    void SetUp() override {
        VillageTest::SetUp();
        start();
    }

    static DisplayObject& button() {
        // Looked up anew on each call; the HUD has to exist, which start() in SetUp() sees to.
        return hud::HUD::instance().topBar()->sprite()->require(NewspaperModule::BUTTON);
    }
    static ui::ModalWindowManager& windows() { return *shell::FrontController::instance().windowManager(); }
    static std::string openWindow() {
        const auto* window = windows().activeWindow();
        return window ? ui::classNameOf(*window) : "none";
    }
    void openPaper() {
        button().dispatchEvent(MouseEvent(MouseEvent::CLICK));
        // Being the active window is not enough: the manager must also report it open before a
        // test goes on.
        ASSERT_TRUE(game.runUntil([] { return openWindow() == "NewspaperPopup" && windows().isOpen(); }));
    }
    // Announces a change without moving the player, which is enough to make the newspaper look at
    // its state again.
    static void changePlace() { model::Model::instance().placeModel().dispatchEvent(Event::CHANGE); }
};

TEST_F(Newspaper, TheButtonShowsOnlyAtHomeWhileTheContentHasTheNotice) {
    EXPECT_TRUE(button().visible());
    auto& world = model::Model::instance().worldModel();
    world.visitNeighbor("friend7");
    game.runFor(300ms);
    EXPECT_FALSE(button().visible());
    world.comeHome();
    game.runFor(300ms);
    EXPECT_TRUE(button().visible());

    // Losing the notice alone is not what the test waits for: the button is looked at after the
    // next change of place, this time at home.
    model::Model::instance().noticeCodec().clearData();
    changePlace();
    EXPECT_FALSE(button().visible());
}

TEST_F(Newspaper, ItOpensWithItsPicturesAndColumnOfNews) {
    openPaper();
    auto& skin = dynamic_cast<MovieClip&>(*windows().activeWindow()->getSprite());
    EXPECT_EQ(skin.require<TextField>("title_txt").text(), "The Valley Gazette");
    // The picture is loaded in the background, so its clip stays empty for a while after the
    // window has opened.
    ASSERT_TRUE(game.runUntil([&] { return skin.require<MovieClip>("image2_mc").numChildren() > 0; }));
    EXPECT_NE(skin.find("content_mc.NEWS"), nullptr);
    EXPECT_EQ(game.takeErrors("_initContentContainer"), false);
}

TEST_F(Newspaper, AChangeOfPlaceClosesTheNewspaperAndNoOtherWindow) {
    openPaper();
    changePlace();
    ASSERT_TRUE(game.runUntil([] { return openWindow() == "none"; }));

    // Queued behind another window, the newspaper leaves the queue and the other window stays.
    StatsModule::instance().openWindow();
    ASSERT_TRUE(game.runUntil([] { return openWindow() == "StatsWindow"; }));
    button().dispatchEvent(MouseEvent(MouseEvent::CLICK));
    // One window is shown at a time, so the newspaper waits behind the statistics with a queue
    // length of one.
    ASSERT_TRUE(game.runUntil([] { return windows().queueLength() == 1; }));
    changePlace();
    game.runFor(500ms);
    EXPECT_EQ(openWindow(), "StatsWindow");
    EXPECT_EQ(windows().queueLength(), 0u);
}

} // namespace
} // namespace mirel::game
