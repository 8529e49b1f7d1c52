#include "../iso/VillageTest.h"
#include "drive/Script.h"
#include "game/module/sales/PlayerSaleModel.h"
#include "game/module/sales/SaleButton.h"
#include "hud/HUD.h"
#include "hud/bars/TopBar.h"
#include "iso/world/WorldModel.h"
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
        model().addEventListener(Event::CHANGE, Listener::unowned([this](Event&) { ++changes; }));
    }

    static game::PlayerSaleModel& model() { return model::Model::instance().saleModel(); }
    static DisplayObjectContainer& sign() {
        return HUD::instance().topBar()->sprite()->require<DisplayObjectContainer>("sale_btn");
    }
    static std::string countdown() { return sign().require<TextField>("timeLeft_txt").text(); }
    static void announce(const std::string& argument) {
        shell::FrontController::instance().handleUIClientEvent("setSale," + argument);
    }

    int changes = 0;
};

TEST_F(Sale, TheCountdownShowsTheTwoLargestUnits) {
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
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(sign().visible());
    EXPECT_EQ(countdown(), "59s left");
    EXPECT_EQ(model().getSaleZone(), "gem_offers");
    game.runFor(1s);
    EXPECT_EQ(countdown(), "58s left");

    auto& world = model::Model::instance().worldModel();
    world.visitNeighbor("friend7");
    game.runFor(300ms);
    EXPECT_FALSE(sign().visible());
    world.comeHome();
    game.runFor(300ms);
    EXPECT_TRUE(sign().visible());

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
    EXPECT_EQ(model().timeLeft(), 0);
    EXPECT_FALSE(model().getSaleZone());
}

TEST_F(Sale, AMalformedAnnouncementIsRefusedAndChangesNothing) {
    announce(std::string(SALE) + ",600");
    game.runFor(100ms);
    const std::string shown = countdown();
    for (const std::string& bad : {std::string(SALE), std::string(SALE) + ",", std::string(SALE) + ",soon",
                                  std::string(SALE) + ",1.5", std::string(SALE) + ",60,60", std::string(",60"),
                                  std::string("no_such_sale,60")}) {
        announce(bad);
        game.runFor(150ms);
        EXPECT_TRUE(game.takeErrors("PlayerSaleModel::initTimeLeft")) << bad;
        EXPECT_EQ(model().saleUid(), SALE) << bad;
        EXPECT_GT(model().timeLeft(), 590) << bad;
        EXPECT_TRUE(sign().visible()) << bad;
    }
    EXPECT_EQ(changes, 1);
    EXPECT_NE(shown, "");
}

TEST_F(Sale, TheSignTakesNoPartInTheBarsSize) {
    auto& bar = *HUD::instance().topBar();
    const Stage& stage = Stage::instance();
    const auto measure = [&] {
        bar.reposition(stage.stageWidth(), stage.stageHeight());
        return std::tuple(HUD::TOP_BAR_HEIGHT, bar.sprite()->y(), HUD::instance().topBarBottom());
    };
    const auto without = measure();
    announce(std::string(SALE) + ",600");
    game.runFor(100ms);
    ASSERT_TRUE(sign().visible());
    EXPECT_EQ(measure(), without);
    EXPECT_LT(std::get<2>(without), sign().getBounds(nullptr).bottom());
}

TEST_F(Sale, TheSignSpeaksTheLanguageThatThePlayerPicks) {
    announce(std::string(SALE) + ",3725");
    game.runFor(100ms);
    model::Model::instance().setLocale("de_DE");
    ASSERT_TRUE(game.runUntil([] { return countdown() == "01 h 02 min übrig"; }));
    EXPECT_EQ(sign().require<TextField>("saleAnimText_mc.STRING_Sale_Caption").text(), "Angebot!");
}

TEST_F(Sale, TappingTheSignOpensTheMarket) {
    drive::Script(game, std::cout)
        .runAll(std::string("event setSale ") + SALE + ",600 \n wait 200 \n tap sale_btn \n expect window BasicMarket");
}

} // namespace
} // namespace mirel::hud
