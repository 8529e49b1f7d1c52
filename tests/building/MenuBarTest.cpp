/*
 * Drives the menu bar at the bottom of the village as a finger would, and reads back what can be
 * reached. Requests for other menus come at many moments, also while the bar is still sliding, and
 * the labels are compared once it is at rest. Taps are followed through to the windows they open.
 * The tests also separate the state the player chose with the menu button from openings the game
 * forces for a while.
 */
#include "game/module/contextMenu/ContextMenuModule.h"
#include "iso/VillageTest.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "system/ui/ModalWindowManager.h"

namespace mirel::game {
namespace {

class MenuBarTest : public iso::VillageTest {
protected:
    static ContextMenuModule& menu() { return ContextMenuModule::instance(); }
    static void show(std::string_view uid) {
        menu().changeMenuSet(menu().contextMenuSetCodec().getMenuSet(uid));
    }

    /// The items that a finger can reach, as the bar stands.
    static std::vector<const display::DisplayObject*> reachableItems() {
        // Looks through each strip's children and keeps only items with a point that a tap would
        // really hit, so folded or covered items do not count.
        std::vector<const display::DisplayObject*> items;
        for (const auto& strip : menu().container()->children())
            for (const auto& child : strip->asContainer()->children())
                if (child->name().starts_with("menuItem") &&
                    display::Stage::instance().reachablePoint(*child))
                    items.push_back(child.get());
        return items;
    }
    static std::string titleOf(const display::DisplayObject& item) {
        return item.asContainer()->findText("item.title_txt")->text();
    }

    /// The labels of the items that a finger can reach once the bar has come to rest.
    Strings labels() {
        // Long enough for the bar to finish its movements, so the labels show its final state and
        // not a stage on the way.
        game.runFor(2500ms);
        Strings labels;
        for (const auto* item : reachableItems())
            labels.push_back(titleOf(*item));
        return labels;
    }

    static const display::DisplayObject* itemTitled(std::string_view title) {
        for (const auto* item : reachableItems())
            if (titleOf(*item) == title)
                return item;
        // Null when no item with that title can be reached, so callers have to check before they
        // use it.
        return nullptr;
    }

    void pressMenuButton() {
        auto& stage = display::Stage::instance();
        // Throws if the button cannot be reached, which fails the test at once instead of tapping
        // a wrong place.
        stage.tap(stage.reachablePoint(*menu().container()->find("defaultStrip.menuButton")).value());
    }

    /// A finger that rests a tenth of a second, as fingers do, while the bar goes on moving below it.
    void tapAndHold(Point at, Point liftAt) {
        // Both points are fixed on the stage and do not follow the item. The bar slides on for the
        // 100 ms between press and release, so the item may no longer lie under the finger when it
        // lifts.
        auto& stage = display::Stage::instance();
        stage.handleInput(display::Input::move(at));
        stage.handleInput(display::Input::press(at));
        game.runFor(100ms);
        stage.handleInput(display::Input::move(liftAt));
        stage.handleInput(display::Input::release(liftAt));
        game.step();
    }

    /// The windows open or on their way, by class.
    static Strings windows() {
        const auto& manager = *shell::FrontController::instance().windowManager();
        Strings names;
        // A window that was asked for may still be waiting its turn, so the active one is listed
        // first and the waiting ones after it.
        if (const auto* window = manager.activeWindow())
            names.push_back(ui::classNameOf(*window));
        for (const auto* window : manager.waitingWindows())
            names.push_back(ui::classNameOf(*window));
        return names;
    }

    const Strings DEFAULT{"Market", "Inventory", "Arrange", "Travel", "Explore"};
    const Strings MOVE{"Cancel", "Turn", "Place"};
    const Strings SELL{"Keep it", "Yes, sell"};
};

TEST_F(MenuBarTest, FollowsTheLastRequestWheneverItComes) {
    start();
    // The delays run from no time at all to 1.5 seconds, so the next request meets the bar before,
    // during and after its change.
    for (const Millis delay : {0ms, 300ms, 600ms, 800ms, 1500ms}) {
        SCOPED_TRACE(delay.count());
        show("move_menu");
        game.runFor(delay);
        show("sell_menu");
        EXPECT_EQ(labels(), SELL);
        menu().showPreviousMenu();
        game.runFor(delay);
        // Going back twice and then asking for the move menu must still end at the move menu;
        // steps back that are not yet finished may not win over the later request.
        menu().showPreviousMenu();
        game.runFor(delay);
        show("move_menu");
        EXPECT_EQ(labels(), MOVE);
        show("sell_menu");
        game.runFor(delay);
        menu().showDefaultMenu();
        EXPECT_EQ(labels(), DEFAULT);
    }
}

TEST_F(MenuBarTest, ShowsTheFirstSixOfALongMenuAndStillTakesTaps) {
    start(R"({"ContextMenuSet": [{"uid": "long", "menuItems@ContextMenuItem":
        ["map_item", "edit_item", "sell_item", "keep_item", "rotate_item", "store_item", "confirm_item"]}]})");
    show("long");
    // Seven items are asked for, and the seventh, confirm_item, gets no place. Names count from 1,
    // so the last item is menuItem_6.
    EXPECT_EQ(labels(), (Strings{"Travel", "Arrange", "Sell", "Keep it", "Turn", "Store"}));
    EXPECT_EQ(menu().getLastMenuItem()->name(), "menuItem_6");

    auto& stage = display::Stage::instance();
    const auto* travel = itemTitled("Travel");
    ASSERT_TRUE(travel);
    // The bar must still take taps after dropping an item, which the window opened by the first
    // one shows.
    stage.tap(stage.reachablePoint(*travel).value());
    game.runFor(500ms);
    EXPECT_EQ(windows(), Strings{"LocationMapPopup"});
}

TEST_F(MenuBarTest, StaysShutOverAResizeAndOpensOnlyOnceWhenForced) {
    start();
    int opened = 0;
    menu().dispatcher().addEventListener(ContextMenuModule::MENU_OPENED, this, [&] { ++opened; });
    // The bar starts open, so this press shuts it. That is now the player's choice, and a resize
    // may not undo it.
    pressMenuButton();
    EXPECT_EQ(labels(), Strings());
    display::Stage::instance().resize(1280, 720);
    EXPECT_EQ(labels(), Strings());

    menu().showDefaultMenu(true);
    EXPECT_EQ(labels(), DEFAULT);
    // Without the force flag, the bar returns to what the player chose, here shut, instead of
    // opening. Hence only the forced call counts as an opening.
    menu().showDefaultMenu();
    EXPECT_EQ(labels(), Strings());
    EXPECT_EQ(opened, 1);
}


// The default strip opens by itself for a drop and folds again a second later. A player reaching for the market
// as it folds taps the button while it slides away from under the finger.
TEST_F(MenuBarTest, AnItemTakesATapThatBeganOnItAsTheBarMoves) {
    start();
    // Shuts the bar by hand, so that each unforced showDefaultMenu() in the loop makes the forced
    // open bar fold again.
    pressMenuButton();
    const struct {
        Millis intoTheFold;
        double strayed;
        // Straying 5 pixels still counts as a tap at 150 ms into the fold, while 60 pixels at the
        // same moment must open nothing.
        Strings opened;
    } cases[] = {
        {50ms, 0, {"BasicMarket"}},  {150ms, 0, {"BasicMarket"}}, {300ms, 0, {"BasicMarket"}},
        {150ms, 5, {"BasicMarket"}}, {150ms, 60, {}},
    };
    for (const auto& [intoTheFold, strayed, opened] : cases) {
        SCOPED_TRACE(fmt::format("{} ms, {} px", intoTheFold.count(), strayed));
        menu().showDefaultMenu(true);
        ASSERT_EQ(labels(), DEFAULT);
        menu().showDefaultMenu();
        game.runFor(intoTheFold);
        // The point is taken in the middle of the fold, as the item's place at rest would no
        // longer be right.
        const auto market = display::Stage::instance().reachablePoint(
            *menu().container()->find("defaultStrip.menuItem_1"));
        ASSERT_TRUE(market);
        tapAndHold(*market, {market->x - strayed, market->y});
        EXPECT_EQ(windows(), opened);
        // Closes the window and lets a second pass, so the next case does not find this one's
        // window in its list.
        shell::FrontController::instance().closeWindow();
        game.runFor(1s);
    }

    // At rest, a tap makes one click, and opens one window.
    menu().showDefaultMenu(true);
    ASSERT_EQ(labels(), DEFAULT);
    tapAndHold(*display::Stage::instance().reachablePoint(*menu().container()->find("defaultStrip.menuItem_1")),
               *display::Stage::instance().reachablePoint(*menu().container()->find("defaultStrip.menuItem_1")));
    EXPECT_EQ(windows(), Strings{"BasicMarket"});
}

TEST_F(MenuBarTest, ThePlayerOpensTheMenuAgainAsItFoldsByItself) {
    start();
    pressMenuButton();
    menu().showDefaultMenu(true);
    ASSERT_EQ(labels(), DEFAULT);
    menu().showDefaultMenu();
    // The bar is still folding at 200 ms. The press must open it, not count as closing a bar that
    // is partly visible.
    game.runFor(200ms);
    pressMenuButton();
    EXPECT_EQ(labels(), DEFAULT);
    // One more press shuts it, so the press before it had made the bar open by the player's own
    // choice.
    pressMenuButton();
    EXPECT_EQ(labels(), Strings());
}

} // namespace
} // namespace mirel::game
