/*
 * Announces sales to the started village as client events and checks what follows in the sale
 * model, the top bar's sign and the market. The fixture starts the village, counts the model's
 * changes and looks the sign up afresh for each reading. An announcement needs some game time
 * before its result can be read, so the tests run the game between announcing and checking.
 * Expected countdowns follow from the time run since the announcement, so altering one wait can
 * upset the checks after it. Countdown text, choice of rows and savings are also tested by calling
 * their functions directly.
 */
#include "../iso/VillageTest.h"
#include "drive/Script.h"
#include "drive/Targets.h"
#include "game/module/sales/SaleButton.h"
#include "game/module/sales/SaleOffers.h"
#include "hud/HUD.h"
#include "hud/bars/TopBar.h"
#include "model/player/PlayerSaleModel.h"
#include "model/player/WorldModel.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"

#include <iostream>

namespace mirel::hud {
namespace {

using namespace display;

constexpr const char* SALE = "lantern_festival_sale";

class Sale : public iso::VillageTest {
protected:
    void SetUp() override {
        VillageTest::SetUp();
        start();
        // Listening starts after start(), so changes made while the village starts are not
        // counted.
        model().addEventListener(Event::CHANGE, Listener::unowned([this](Event&) { ++changes; }));
    }

    static game::PlayerSaleModel& model() { return model::Model::instance().saleModel(); }
    static DisplayObjectContainer& sign() {
        return HUD::instance().topBar()->sprite()->require<DisplayObjectContainer>("sale_btn");
    }
    static std::string countdown() { return sign().require<TextField>("timeLeft_txt").text(); }
    // Sends the argument as the part after the first comma. A sale is "uid,seconds", and an empty
    // argument leaves just "setSale,".
    static void announce(const std::string& argument) {
        shell::FrontController::instance().handleUIClientEvent("setSale," + argument);
    }

    int changes = 0;
};

TEST_F(Sale, TheCountdownShowsTheTwoLargestUnits) {
    // The larger unit sets the pair and the rest is dropped, not rounded: 93784 seconds are 1 day,
    // 2 hours, 3 minutes and 4 seconds, shown as "01d 02h left". A zero in the second place stays,
    // as in "12d 00h left", while under a minute the seconds stand alone.
    const struct {
        std::int32_t seconds;
        const char* text;
    } cases[] = {{93784, "01d 02h left"}, {3725, "01h 02m left"}, {65, "01m 05s left"},
                 {5, "05s left"},         {12 * 86400, "12d 00h left"}, {59, "59s left"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(game::saleCountdownText(seconds), text) << seconds;
}

TEST_F(Sale, TheSignCountsTheLastAnnouncedSaleDownAndGoesWhenItIsOver) {
    EXPECT_FALSE(sign().visible());
    announce(std::string(SALE) + ",3600");
    game.runFor(50ms);
    announce(std::string(SALE) + ",60");
    game.runFor(100ms);
    // Two announcements 50 ms apart make one change, so the first must still be waiting when the
    // second replaces it.
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(sign().visible());
    // With 60 seconds announced and a fraction of one gone, the remainder is cut to 59.
    EXPECT_EQ(countdown(), "59s left");
    EXPECT_EQ(model().getSaleZone(), "gem_offers");
    game.runFor(1s);
    EXPECT_EQ(countdown(), "58s left");

    auto& world = model::Model::instance().worldModel();
    // Away from home the sign hides although the sale still runs, and coming home brings it back
    // without a new announcement.
    world.visitNeighbor("friend7");
    game.runFor(300ms);
    EXPECT_FALSE(sign().visible());
    world.comeHome();
    game.runFor(300ms);
    EXPECT_TRUE(sign().visible());

    // The waits since the second announcement now add up to 60.7 seconds, just past its 60.
    game.runFor(59s);
    EXPECT_FALSE(sign().visible());
    EXPECT_FALSE(model().hasTimeLeft());
}

TEST_F(Sale, AnEmptyAnnouncementEndsTheSale) {
    announce(std::string(SALE) + ",600");
    game.runFor(100ms);
    ASSERT_TRUE(sign().visible());
    announce("");
    game.runFor(100ms);
    EXPECT_FALSE(sign().visible());
    // Ending a sale clears its time and its zone together, so neither outlives the other.
    EXPECT_EQ(model().timeLeft(), 0);
    EXPECT_FALSE(model().getSaleZone());
}

TEST_F(Sale, AMalformedAnnouncementIsRefusedAndChangesNothing) {
    announce(std::string(SALE) + ",600");
    game.runFor(100ms);
    const std::string shown = countdown();
    // In turn: no duration, an empty one, a word, a fraction, a field too many, no sale name, and
    // a name that is not known.
    for (const std::string& bad : {std::string(SALE), std::string(SALE) + ",", std::string(SALE) + ",soon",
                                  std::string(SALE) + ",1.5", std::string(SALE) + ",60,60", std::string(",60"),
                                  std::string("no_such_sale,60")}) {
        announce(bad);
        game.runFor(150ms);
        EXPECT_TRUE(game.takeErrors("PlayerSaleModel::initTimeLeft")) << bad;
        EXPECT_EQ(model().saleUid(), SALE) << bad;
        // The seven rounds of 150 ms and the first 100 ms use about 1.2 of the 600 seconds, so
        // more than 590 remain unless a refused announcement has touched the clock.
        EXPECT_GT(model().timeLeft(), 590) << bad;
        EXPECT_TRUE(sign().visible()) << bad;
    }
    // The one change is that of the valid announcement.
    EXPECT_EQ(changes, 1);
    EXPECT_NE(shown, "");
}

TEST_F(Sale, TheSignTakesNoPartInTheBarsSize) {
    auto& bar = *HUD::instance().topBar();
    const Stage& stage = Stage::instance();
    // Lays the bar out again before reading, so that a visible sign has its chance to alter the
    // figures.
    const auto measure = [&] {
        bar.reposition(stage.stageWidth(), stage.stageHeight());
        return std::tuple(HUD::TOP_BAR_HEIGHT, bar.sprite()->y(), HUD::instance().topBarBottom());
    };
    const auto without = measure();
    announce(std::string(SALE) + ",600");
    game.runFor(100ms);
    ASSERT_TRUE(sign().visible());
    EXPECT_EQ(measure(), without);
    // The sign reaches below the bar's bottom edge. Without this the equality above would prove
    // little, since a sign that fitted inside the bar could not stretch it.
    EXPECT_LT(std::get<2>(without), sign().getBounds(nullptr).bottom());
}

TEST_F(Sale, TheSignSpeaksTheLanguageThatThePlayerPicks) {
    announce(std::string(SALE) + ",3725");
    game.runFor(100ms);
    model::Model::instance().setLocale("de_DE");
    // Polls because the new language may take a while to show. The announced 3725 seconds are 1
    // hour, 2 minutes and 5 seconds, so the expected text holds for about five seconds before the
    // minutes drop to 01.
    ASSERT_TRUE(game.runUntil([] { return countdown() == "01 h 02 min übrig"; }));
    EXPECT_EQ(sign().require<TextField>("saleAnimText_mc.STRING_Sale_Caption").text(), "Angebot!");
}

/// A market row of the test's own: its price, what it holds, and for a sale's offer its zone and usual row.
struct Row {
    // The tests fill these fields by position, so their order matters.
    std::string uid;
    Strings cost;
    std::string saleZone;
    std::string saleOf;
    double premiumPrice = 0;
    // Rows that name no reward share this one and so count as having the same contents when a
    // saving is worked out.
    Strings reward = {"8*GEMSTONE"};

    std::unique_ptr<game::MarketItemType> make() const {
        auto item = std::make_unique<game::MarketItemType>();
        item->uid = uid;
        item->cost = cost;
        item->saleZone = saleZone;
        item->saleOf = saleOf;
        item->premiumPrice = premiumPrice;
        item->reward = reward;
        return item;
    }
};

TEST_F(Sale, ASalesOffersStandInForTheirUsualRowsOnlyWhileItRuns) {
    std::vector<std::unique_ptr<game::MarketItemType>> rows;
    for (const Row& row : {
             Row{"heap", {"1000*GOLD"}},
             Row{"pouch", {"10*GEMSTONE"}},
             Row{"heap_sale", {"750*GOLD"}, "gem_offers", "heap"},
             Row{"pouch_elsewhere", {"5*GEMSTONE"}, "other_zone", "pouch"},
             // Its usual row is not among these, as a product that the store does not sell.
             Row{"chest_sale", {"3*GEMSTONE"}, "gem_offers", "chest"},
         })
        rows.push_back(row.make());
    // Gives keepOffered a fresh list of borrowed pointers on each call, since it edits the list in
    // place. The items stay owned by rows, which must outlive the list.
    const auto offered = [&] {
        std::vector<const game::MarketItemType*> list;
        for (const auto& item : rows)
            list.push_back(item.get());
        game::sales::keepOffered(list);
        Strings uids;
        for (const auto* item : list)
            uids.push_back(item->uid);
        return uids;
    };
    EXPECT_EQ(offered(), (Strings{"heap", "pouch"}));
    announce(std::string(SALE) + ",2");
    game.runFor(100ms);
    // heap gives way to heap_sale, while pouch stays because its offer belongs to another zone.
    // chest_sale is offered even with no usual row to replace, and the order of the rows is kept.
    EXPECT_EQ(offered(), (Strings{"pouch", "heap_sale", "chest_sale"}));
    // Cut to whole seconds, the sale is over once less than one is left.
    game.runFor(1s);
    // Of 2 seconds, 1.1 have passed. The 0.9 left counts as zero, so the usual rows return.
    EXPECT_EQ(offered(), (Strings{"heap", "pouch"}));
    // One change for the start and one for the end.
    EXPECT_EQ(changes, 2);
}

TEST_F(Sale, AnOffersSavingIsToldOnlyAgainstAUsualRowOfTheSameContentsAndCurrency) {
    const Strings chest = {"90*GEMSTONE"};
    // The saving is a whole percentage of the usual price: 100 against 150 saves 33.3, told as 33,
    // and 2.99 against 4.99 saves 40.08, told as 40. No saving is told for an equal or higher
    // price, another currency, other contents, or an offer without a price.
    const struct {
        Row offer;
        Row usual;
        std::optional<int> percent;
    } cases[] = {
        {{"", {"750*GOLD"}}, {"", {"1000*GOLD"}}, 25},
        {{"", {"100*GOLD"}}, {"", {"150*GOLD"}}, 33},
        {{"", {"1*GOLD"}}, {"", {"2*GOLD"}}, 50},
        {{"", {}, "", "", 2.99, chest}, {"", {}, "", "", 4.99, chest}, 40},
        {{"", {"1000*GOLD"}}, {"", {"1000*GOLD"}}, std::nullopt},
        {{"", {"1200*GOLD"}}, {"", {"1000*GOLD"}}, std::nullopt},
        {{"", {"5*GEMSTONE"}}, {"", {"1000*GOLD"}}, std::nullopt},
        {{"", {"750*GOLD"}, "", "", 0, {"9*GEMSTONE"}}, {"", {"1000*GOLD"}}, std::nullopt},
        {{"", {}, "", "", 2.99, {"100*GEMSTONE"}}, {"", {}, "", "", 4.99, chest}, std::nullopt},
        {{"", {}, "", "", 2.99}, {"", {"1000*GOLD"}}, std::nullopt},
        {{"", {}}, {"", {"1000*GOLD"}}, std::nullopt},
    };
    int number = 0;
    for (const auto& [offer, usual, percent] : cases)
        EXPECT_EQ(game::sales::discountPercent(*offer.make(), *usual.make()), percent) << "case " << number++;
}

TEST_F(Sale, TheTreasuryShowsTheSalesPricesAndItsOwnAgainOnceTheSaleIsOver) {
    // The sale must last through the first script and end during the second, whose skip of 119 and
    // wait of 500 ms leave less than one of the 120 seconds.
    announce(std::string(SALE) + ",120");
    game.runFor(100ms);
    drive::Script(game, std::cout)
        .runAll("tap sale_btn \n expect window BasicMarket \n"
                "expect text gem_heap_lantern.purchase_btn.cost.amount_txt 750 \n"
                "expect text gem_heap_lantern.sale_mc.sale_txt 25% off \n"
                "expect text gem_heap_lantern.regularPrice_mc.cost.amount_txt 1000 \n"
                "expect text gem_single_lantern.sale_mc.sale_txt 33% off \n"
                "expect text gem_single_lantern.regularPrice_mc.cost.amount_txt 150 \n"
                "expect text gold_heap.purchase_btn.cost.amount_txt 10");
    const auto showing = [](const char* path) { return bool(drive::findShowing(path)); };
    // The usual row is gone while its offer stands in for it. gold_heap has no offer here, so it
    // keeps its price and shows neither a saving nor a regular price.
    EXPECT_FALSE(showing("gem_heap"));
    EXPECT_FALSE(showing("gold_heap.sale_mc"));
    EXPECT_FALSE(showing("gold_heap.regularPrice_mc"));
    // Finding this clip shows that the lookup works for such a path, so the misses above are not
    // due to the way of searching.
    EXPECT_TRUE(showing("gem_heap_lantern.regularPrice_mc"));

    // The window stays open as the sale ends.
    drive::Script(game, std::cout)
        .runAll("skip 119 \n wait 500 \n expect text gem_heap.purchase_btn.cost.amount_txt 1000 \n"
                "expect text gem_single.purchase_btn.cost.amount_txt 150 \n expect window BasicMarket");
    EXPECT_FALSE(showing("gem_heap_lantern"));
    EXPECT_FALSE(showing("gem_heap.sale_mc"));
    EXPECT_FALSE(showing("gem_heap.regularPrice_mc"));
}

TEST_F(Sale, TappingTheSignOpensTheMarket) {
    // The wait gives the sign time to appear, as it cannot be tapped before the announcement has
    // taken effect.
    drive::Script(game, std::cout)
        .runAll(std::string("event setSale ") + SALE + ",600 \n wait 200 \n tap sale_btn \n expect window BasicMarket");
}

} // namespace
} // namespace mirel::hud
