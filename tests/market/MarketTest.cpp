/*
 * Checks what the market offers, locks and charges, partly by calling its rules directly and
 * partly by driving a running village with scripted taps, drags and hovers. The rule tests fill a
 * row or recipe by hand and compare the gate, eligibility or price that comes back. The others let
 * session time pass between an action and its check, because purchases, pictures and windows
 * settle over several frames. The fixture tests share one village player, so balances such as 250
 * GOLD or 10 GEMSTONE are starting values that the expected numbers build on.
 */
#include "../village/VillageTest.h"

#include "foundation/ICommandCall.h"
#include "foundation/Utilities.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/collections/CollectionItemView.h"
#include "game/module/crafting/view/CraftingView.h"
#include "game/module/crafting/view/WishingWellPopup.h"
#include "game/module/market/BasicMarket.h"
#include "game/module/market/Shop.h"
#include "hud/Shortcuts.h"
#include "model/content/Consumable.h"
#include "model/content/CoreCodecs.h"
#include "platform/display/Display.h"
#include "shell/CommandMediator.h"
#include "shell/FrontController.h"
#include "shell/PurchaseCommands.h"
#include "standin/StandIn.h"
#include "system/ui/ModalWindowManager.h"

#include <fmt/format.h>

#include <deque>

namespace mirel::game {
namespace {

using model::Model;
using model::player;

class MarketTest : public VillageTest {
protected:
    // The result of the lookup is dereferenced at once, so the uid must exist in the content.
    static Consumable& consumable(std::string_view uid) {
        return *Model::instance().consumableCodec().find(uid);
    }
};

// Goods in a requirement do not lock a card: 9*WOOD with 4*LEVEL is reported as the level lock,
// and 9*WOOD with STONE passes with an empty text. Only levels and friends are named here.
TEST_F(MarketTest, ALockedCardNamesTheRequirementThatIsUnmet) {
    const struct {
        Strings requirement;
        MarketGate::Result result;
        std::string text;
    } cases[] = {
        {{"2*LEVEL"}, MarketGate::LEVEL_LOCKED, "Unlocks at level 2"},
        {{"1*LEVEL", "3*SNS_NEIGHBOR_COUNT"}, MarketGate::FRIEND_LOCKED, "Needs 3 friends"},
        {{"9*WOOD", "4*LEVEL"}, MarketGate::LEVEL_LOCKED, "Unlocks at level 4"},
        {{"9*WOOD", "STONE"}, MarketGate::PASS, ""},
    };
    Consumable row;
    row.tags = {"@OUTFIT"};
    for (const auto& [requirement, result, text] : cases) {
        // One row serves every case, so the requirement is replaced whole and the tag set above
        // stays in force.
        row.requirement = requirement;
        EXPECT_EQ(MarketGate::of(row), (MarketGate{result, text})) << join(requirement, " ");
    }
}

// The scalar stays at 1 in both halves and only the stored flag changes. While the building is
// stored, it and the scalar stand for the same cottage and must not be added up; once it stands in
// the village again, the scalar counts as a further one and the limit is reached.
TEST_F(MarketTest, AStoredBuildingCountsOnceAgainstItsLimit) {
    const Buildable& cottage = *Model::instance().buildableCodec().find("cottage");
    buildableAt(56, 57).setIsStored(true);
    player().setScalar("cottage", 1);
    EXPECT_FALSE(MarketGate::of(cottage).isLocked());

    buildableAt(56, 57).setIsStored(false);
    EXPECT_EQ(MarketGate::of(cottage).lockText, "More cottages at level 5");
}

TEST_F(MarketTest, ARowIsOnOfferStrictlyBetweenItsDatesAndInItsPlaces) {
    MarketItemType row;
    row.revealDate = {2030, 1, 1};
    row.expirationDate = {2030, 2, 1};
    row.locations = {"place2"};
    const EpochMs reveal = Utilities::convertTimeArrayToMs(row.revealDate);

    // One millisecond after the reveal is the earliest moment on offer. Both ends are exclusive,
    // so the exact reveal time and the exact expiration time below are refused even in the right
    // place.
    EXPECT_TRUE(BasicMarket::isEligible(row, reveal + 1, "place2"));
    EXPECT_FALSE(BasicMarket::isEligible(row, reveal + 1, "place1"));
    EXPECT_FALSE(BasicMarket::isEligible(row, reveal, "place2"));
    EXPECT_FALSE(BasicMarket::isEligible(row, Utilities::convertTimeArrayToMs(row.expirationDate), "place2"));
}

// Runs on a session of its own instead of the fixture's, because the story option has to be set
// before start().
TEST(MarketInTheTutorial, GoodsAreBoughtAtAnyStepWithoutAFault) {
    drive::Session session;
    session.options().story = true;
    session.start();
    std::ostringstream output;
    drive::Script(session, output).runAll("wait 1500 \n tap close_btn");
    // The tutorial may not exist yet while the session runs, hence the null check before
    // isActive(). The assertion ends the test if no step becomes active, since the purchase would
    // then prove nothing.
    ASSERT_TRUE(session.runUntil([] { return shop::tutorial() && shop::tutorial()->isActive(); }, 30s));
    // The command is run by name rather than by a tap, so the outcome does not depend on what the
    // tutorial lets the player touch.
    shell::CommandMediator::instance().runCommand("purchase", {"STONE"});
    session.runFor(1s);
    EXPECT_EQ(player().getTrueScalar("STONE"), 1);
    EXPECT_EQ(session.errors(), Strings());
}

TEST_F(MarketTest, APurchaseAtTheInventoryLimitCostsNothingAndPlayGoesOn) {
    session.call("cheat.player.setScalar", Value::map({{"scalar", "WISH_COIN"}, {"value", 9}}));
    shell::GeneralPurchaseCommand::execute("WISH_COIN", {"40*GOLD"});
    session.runFor(Millis(200));

    // Takes the expected refusal out of the session's errors; the purchase is meant to be turned
    // down, but without a desync.
    EXPECT_TRUE(session.takeErrors("status: 1105"));
    EXPECT_FALSE(session.isDesynced());
    // The balance is the untouched starting one; had the price of 40 been kept, it would be 210.
    EXPECT_EQ(player().getTrueScalar("GOLD"), 250);
}

TEST_F(MarketTest, FiveHundredRowsScrollThroughAFewCardsThatKeepTheirPictures) {
    // The list below holds pointers into this container, so it is given its full size first and
    // does not change while the carousel uses it.
    std::deque<MarketItemType> rows(500);
    MarketRows list;
    for (MarketItemType& row : rows) {
        // The list's size serves as the running index because the row is appended last: the first
        // row becomes row0 with the stone picture, the second row1 with the wood one.
        row.uid = fmt::format("row{}", list.size());
        row.label = row.desc = consumable("WOOD").label;
        row.cost = {"1*GOLD"};
        // Locks each card at first, so that raising the level later forces a visible change of
        // state.
        row.requirement = {"2*LEVEL"};
        row.setIcon(list.size() % 2 ? "wood.png" : "stone.png");
        list.push_back(&row);
    }
    const auto skin = hud::requireSkin("BasicMarket_mc");
    auto& footprint = skin->require<display::MovieClip>("marketCarousel_mc.carouselFootprint_mc");
    MarketGestureCarousel carousel;
    carousel.init(footprint);
    carousel.applySet(list);
    // Steps of seven stop at 497, which leaves row 499, checked below, among the cards on screen.
    for (int index = 0; index < 500; index += 7)
        carousel.gotoIndex(index);
    session.runFor(Millis(500));
    // The carousel reuses a handful of cards; one sprite for each of the 500 rows would break this
    // bound.
    EXPECT_LE(footprint.children().back()->asContainer()->numChildren(), 8);

    const auto& card = static_cast<MarketItem*>(carousel.getItemOnScreenByIndex(499))->sprite();
    const auto picture = card->findClip("image")->children().front();
    // Makes sure that the real picture has arrived, as the comparison below would mean little if
    // it held a placeholder.
    ASSERT_TRUE(dynamic_cast<display::Bitmap*>(picture.get()));
    player().setScalar("LEVEL", 2);
    session.runFor(Millis(500));
    EXPECT_EQ(card->currentLabel(), "_REGULAR");
    // Compares the objects, not their looks: unlocking the card must keep the very same bitmap
    // instead of loading it again.
    EXPECT_EQ(card->findClip("image")->children().front(), picture);
    carousel.destroy();
}

TEST_F(MarketTest, ADragScrollsTheCardsAndBuysNothing) {
    play("tap defaultStrip.menuItem_1 \n tap tabFactory_mc.tab5_btn \n wait 500");
    // Each swipe presses and releases over the cards, which must not be taken for a tap on a
    // purchase button.
    for (int swipe = 0; swipe < 6; ++swipe)
        play("drag 800 330 200 330 \n wait 600");
    // The balance is still 10 after six swipes. The single tap then brings it to 8, which shows
    // that the buttons do work and that the drags were what bought nothing.
    play("expect scalar GEMSTONE 10 \n tap BRICK.purchase_btn \n expect scalar GEMSTONE 8");
}

TEST_F(MarketTest, TheTooltipWaitsUnseenUntilTheTabsGiveWayToCards) {
    play("tap defaultStrip.menuItem_1 \n expect window BasicMarket \n wait 500");
    auto* market = shell::FrontController::instance().windowManager()->activeWindow();
    const auto& toolTip = static_cast<display::MovieClip&>(*market->getSprite()).require("marketTooltip_mc");
    EXPECT_EQ(toolTip.alpha(), 0);
    // Hovering over a tab comes first and must not bring up the bubble; it appears once the
    // pointer is on a card of the opened tab.
    play("hover tabFactory_mc.tab1_btn \n tap tabFactory_mc.tab1_btn \n hover wheat_field.hitArea_mc \n wait "
         "200");
    EXPECT_EQ(toolTip.alpha(), 1);
}

// The price covers only what is missing. 10*LANTERN_OIL costs 60*GOLD, the same as the two in the
// wish test below, since a part of a pack is charged as a whole one. 2*WOOD costs 2 gems, and
// adding an EGG makes 4, while the 5*GOLD that the player holds adds nothing. Where something
// missing cannot be bought, such as 900*GOLD or a medal, that ingredient itself stands in place of
// a price.
TEST_F(MarketTest, ARecipePricesWhatIsMissingByThePack) {
    const struct {
        Strings ingredients;
        CraftState state;
    } cases[] = {
        {{"6*LANTERN_OIL"}, {true, true, {"6*LANTERN_OIL"}}},
        {{"10*LANTERN_OIL"}, {false, true, {"60*GOLD"}}},
        {{"2*WOOD", "EGG"}, {false, true, {"4*GEMSTONE"}}},
        {{"5*GOLD", "2*WOOD"}, {false, true, {"2*GEMSTONE"}}},
        {{"2*WOOD", "900*GOLD"}, {false, false, {"900*GOLD"}}},
        {{"nature_medal"}, {false, false, {"nature_medal"}}},
    };
    CraftingRecipeType recipe;
    for (const auto& [ingredients, state] : cases) {
        recipe.ingredients = ingredients;
        EXPECT_EQ(CraftState::of(recipe, true), state) << join(ingredients, " ");
    }
}

// The recipe test above counts six LANTERN_OIL as held, yet two of them are still priced at a full
// 60*GOLD here. An ingredient that cannot be bought, such as XP, replaces the whole price instead
// of being added to it.
TEST_F(MarketTest, AWishIsPricedWhateverThePlayerHolds) {
    CraftingRecipeType recipe;
    recipe.ingredients = {"2*LANTERN_OIL"};
    EXPECT_EQ(WishingWellPopup::priceOf(recipe), Strings{"60*GOLD"});
    recipe.ingredients.push_back("3*XP");
    EXPECT_EQ(WishingWellPopup::priceOf(recipe), Strings{"3*XP"});
}

TEST_F(MarketTest, ACollectionIsOfferedOnlyWhenTheRulesWouldSellIt) {
    CollectionType collection;
    collection.items = {"ACORN", "WISH_COIN", "GOLD"};
    EXPECT_EQ(CollectionItemView::priceOfMissing(collection)->toString(), "44*GEMSTONE");
    collection.items.push_back("marta_helped");
    // One item that is not for sale withdraws the offer for the entire collection, so no partial
    // price is given.
    EXPECT_FALSE(CollectionItemView::priceOfMissing(collection));
}

/// A picture that is slow to come: the order window waits for it a moment, so that its entrance shows it,
/// but no longer than that.
TEST_F(MarketTest, AnOrderWindowWaitsAMomentForPicturesOnTheirWay) {
    auto& windows = *shell::FrontController::instance().windowManager();
    std::vector<bool> pictureAtOpening;
    // Looks at the picture in the moment of opening, because a check made later could not tell
    // whether it was there for the entrance. Each opening adds one entry.
    windows.events().addEventListener(
        ui::ModalWindowManager::EVENT_OPEN, Listener::unowned([&] {
            auto& skin = static_cast<display::MovieClip&>(*windows.activeWindow()->getSprite());
            const auto* holder = skin.findClip("image_mc");
            pictureAtOpening.push_back(holder && holder->visible() && holder->numChildren() == 1 &&
                                       dynamic_cast<display::Bitmap*>(holder->children().front().get()));
        }));
    const auto requestOrder = [&] {
        play("tap-object stall");
        ASSERT_TRUE(session.runUntil([&] { return windows.activeWindow(); }, 5s));
        session.runFor(300ms);
        // The window is already the active one but not yet open: it is being held back for its
        // picture.
        EXPECT_FALSE(windows.isOpen());
    };

    session.addFault("stall.png", standin::Fault::LATE);
    requestOrder();
    session.clearFaults();
    // Once the picture can arrive, the window must open promptly and not sit out the rest of its
    // wait.
    EXPECT_TRUE(session.runUntil([&] { return windows.isOpen(); }, 100ms));
    play("tap close_btn \n expect window none");

    // Here a picture of somewhere else stays away.
    session.addFault("pie.png", standin::Fault::LATE);
    // Starts a load that has nothing to do with the window and stays pending, so that it is under
    // way when the order is requested.
    hud::loadPicture(hud::scalarRow("PIE").getIconURN(), hud::PictureCallback::unowned([](const auto&) {}));
    requestOrder();
    // Together with the 300 ms in requestOrder this outlasts the wait, so the window opens
    // although the other picture is still missing.
    session.runFor(300ms);
    EXPECT_TRUE(windows.isOpen());
    EXPECT_EQ(pictureAtOpening, (std::vector<bool>{true, true}));
    session.clearFaults();
}

} // namespace
} // namespace mirel::game
