#include "drive/Script.h"
#include "drive/Session.h"
#include "foundation/ICommandCall.h"
#include "model/Model.h"
#include "platform/Application.h"
#include "platform/Codecs.h"
#include "platform/Files.h"
#include "platform/native/StandInStore.h"
#include "standin/OfferNetwork.h"
#include "standin/PushService.h"
#include "support/GameTest.h"
#include "support/KillAtChange.h"

#include <functional>
#include <sstream>

namespace mirel::game {
namespace {

using platform::DeviceKind;
using platform::native::StandInStore;

constexpr double POUCH_GEMS = 15;
constexpr double SALE_CHEST_GEMS = 90;
constexpr double SALE_HEAP_GOLD = 750;
constexpr double SALE_HEAP_GEMS = 8;
constexpr double SURVEY_GEMS = 5;
constexpr int RECEIPT_REFUSED = 600;
/// Longer than any purchase takes from the store's sheet to its last file.
constexpr int PURCHASE_FRAMES = 600;

double scalar(const char* uid) {
    return model::Model::instance().playerData().getScalar(uid);
}

/// A phone's game on the driver's stand-in, past the question about notifications.
class PhonePurchaseTest : public GameTest, public testing::WithParamInterface<DeviceKind> {
protected:
    /// A new game asks once whether it may send notifications.
    void startPlaying(const std::string& player = "", bool isNew = true) {
        game.options().device = GetParam();
        game.options().player = player;
        // Each command that answers says so, which the kill test looks for.
        game.options().config.set("logLevel", "INFO");
        game.start();
        if (isNew)
            run("expect window NotificationsConsentPopup \n tap no_btn");
    }
    void run(std::string_view lines) { drive::Script(game, said).runAll(lines); }
    void buyPouch() {
        run("tap defaultStrip.menuItem_1 \n tap tabFactory_mc.tab7_btn \n tap gems_pouch.purchase_btn");
    }

    /// What a purchase changes that a kill keeps: the save, its journal and the count of its commits, the
    /// store's unfinished payments, and the game server's histories of purchases.
    std::string purchaseOnDisk() {
        std::string state;
        for (const char* file :
             {"mirel.db", "mirel.db-wal", "mirel.db-commits", "device/store-transactions.json"})
            state += platform::readFile(game.playerFolder() + "/" + file).valueOr("") + '\n';
        const std::string histories = game.options().dataDir + "/standin/purchases/";
        for (const std::string& name : platform::listFiles(histories))
            state += platform::readFile(histories + name).valueOr("") + '\n';
        return state;
    }

    /// Until the store holds no payment and the gems have come.
    void settle(double gems) {
        ASSERT_TRUE(game.runUntil(
            [&] { return StandInStore::instance().transactions().empty() && scalar("GEMSTONE") >= gems; },
            20s))
            << "gems " << scalar("GEMSTONE") << " of " << gems;
        game.runFor(2s);
    }

    drive::Session game;
    std::ostringstream said;
};

class PurchaseKillTest : public PhonePurchaseTest {
protected:
    /// Runs `buy`, and then `act` while the disk is watched, again and again, each time killing the game as
    /// the disk takes the next change of the purchase in turn (the first, then the second...), and starting
    /// it again; `check` then looks at what the purchase left. Ends after a purchase that was over before its
    /// kill, and answers how many steps of a purchase were struck.
    int killAtEachChangeOf(const std::function<void()>& buy, const std::function<void()>& check,
                           const std::function<void()>& act = {}) {
        int steps = 0;
        for (int killedAfter = 0;; ++killedAfter) {
            buy();
            const bool struck =
                killAtChange(game, killedAfter, [this] { return purchaseOnDisk(); }, act, PURCHASE_FRAMES);
            game.start();
            check();
            if (::testing::Test::HasFatalFailure())
                return steps;
            // The purchase had ended before this many: every step of it was struck.
            if (!struck)
                return steps;
            steps = killedAfter;
        }
    }

    /// Each purchase of the store's with `buy` must leave `gemsEach` more gems and one more purchase counted.
    void killAtEveryStepOf(const std::function<void()>& buy, double gemsEach) {
        double gems = scalar("GEMSTONE");
        int purchases = 0;
        const int steps = killAtEachChangeOf(
            [&] {
                buy();
                run("store confirm");
                ++purchases;
            },
            [&] {
                gems += gemsEach;
                settle(gems);
                ASSERT_EQ(scalar("GEMSTONE"), gems) << "purchase " << purchases;
                ASSERT_EQ(scalar("IAP_PURCHASES"), purchases) << "purchase " << purchases;
            });
        EXPECT_GE(steps, 3);

        game.quit();
        game.start();
        game.runFor(2s);
        EXPECT_EQ(scalar("GEMSTONE"), gems);
        EXPECT_EQ(scalar("IAP_PURCHASES"), purchases);
        EXPECT_EQ(game.errors(), Strings());
    }
};

TEST_P(PurchaseKillTest, AKillAtEveryStepOfAPurchaseLeavesItPaidAndCountedOnce) {
    startPlaying();
    killAtEveryStepOf([this] { buyPouch(); }, POUCH_GEMS);
}

/// A sale's product pays what its card said, also when the game comes back after a kill without the sale: a
/// phone hears of a sale only while it runs.
TEST_P(PurchaseKillTest, AKillAtEveryStepOfASalePurchaseLeavesWhatItsCardSaidPaidOnce) {
    startPlaying();
    killAtEveryStepOf(
        [this] {
            run("event setSale lantern_festival_sale,3600 \n wait 200 \n tap defaultStrip.menuItem_1 \n"
                "tap tabFactory_mc.tab7_btn \n"
                "expect text gems_chest_lantern.purchase_btn.cost.amount_txt $2.99 \n"
                "tap gems_chest_lantern.purchase_btn");
        },
        SALE_CHEST_GEMS);
}

INSTANTIATE_TEST_SUITE_P(BothPhones, PurchaseKillTest, testing::Values(DeviceKind::IOS, DeviceKind::ANDROID),
                         [](const auto& kind) { return std::string(platform::nameOf(kind.param)); });

using TreasuryKillTest = PurchaseKillTest;

/// The desktop's treasury sells gems for gold in one command of the rules: a kill at any step of a sale's
/// purchase leaves the gold and the gems as they were, or both as its card said.
TEST_P(TreasuryKillTest, AKillAtEveryStepOfASalePurchaseLeavesGoldAndGemsAgreeing) {
    startPlaying("", false);
    ASSERT_EQ(game.call("cheat.player.setScalar", Value::map({{"scalar", "GOLD"}, {"value", 10000}})).status,
              0);
    game.quit();
    startPlaying("", false);
    double gold = scalar("GOLD");
    double gems = scalar("GEMSTONE");
    int tries = 0;
    int paid = 0;
    const int steps = killAtEachChangeOf(
        [&] {
            ++tries;
            run("event setSale lantern_festival_sale,3600 \n wait 200 \n tap defaultStrip.menuItem_1 \n"
                "tap tabFactory_mc.tab6_btn \n"
                "expect text gem_heap_lantern.purchase_btn.cost.amount_txt 750");
        },
        [&] {
            game.runFor(1s);
            if (scalar("GOLD") == gold - SALE_HEAP_GOLD) {
                gold -= SALE_HEAP_GOLD;
                gems += SALE_HEAP_GEMS;
                ++paid;
            }
            ASSERT_EQ(scalar("GOLD"), gold);
            ASSERT_EQ(scalar("GEMSTONE"), gems);
        },
        // The rules pay in the frame of the tap.
        [&] { run("tap gem_heap_lantern.purchase_btn"); });
    // The first kill comes before the purchase is saved, and so takes it back; a later one after.
    EXPECT_GE(steps, 1);
    EXPECT_LT(paid, tries);
    EXPECT_GE(paid, 2);
    EXPECT_EQ(game.errors(), Strings());
}

INSTANTIATE_TEST_SUITE_P(Desktop, TreasuryKillTest, testing::Values(DeviceKind::DESKTOP),
                         [](const auto& kind) { return std::string(platform::nameOf(kind.param)); });

using UnverifiedPaymentTest = PhonePurchaseTest;

TEST_P(UnverifiedPaymentTest, StaysWithTheStoreAndIsPaidOnceTheServerVerifiesIt) {
    startPlaying();
    const double gems = scalar("GEMSTONE");
    // The game server answers, but cannot verify it.
    game.addFault("player.moneyReceipt.verify", standin::Fault::FAILED, 1);
    buyPouch();
    run("store confirm \n expect window ErrorPopup \n tap ok_btn \n wait 1000");
    EXPECT_EQ(scalar("GEMSTONE"), gems);
    EXPECT_EQ(StandInStore::instance().transactions().size(), 1U);

    game.quit();
    startPlaying("", false);
    // Shown as soon as the server has verified it, not once a reward has flown to the bar.
    EXPECT_TRUE(game.runUntil([&] { return scalar("GEMSTONE") == gems + POUCH_GEMS; }, 2s));
    settle(gems + POUCH_GEMS);
    EXPECT_EQ(scalar("GEMSTONE"), gems + POUCH_GEMS);
    EXPECT_EQ(scalar("IAP_PURCHASES"), 1);
    EXPECT_EQ(game.errors(), Strings());
}

INSTANTIATE_TEST_SUITE_P(BothPhones, UnverifiedPaymentTest,
                         testing::Values(DeviceKind::IOS, DeviceKind::ANDROID),
                         [](const auto& kind) { return std::string(platform::nameOf(kind.param)); });

/// Games that share one stand-in, started by itself from its accounts folder as `mirel-standin` starts, and
/// played with the configuration that it writes.
class SharedStandInTest : public PhonePurchaseTest {
protected:
    void SetUp() override {
        const std::string accounts = tempDir() + "/valley";
        auto installation = standin::SharedInstallation::open(accounts, platform::Application::bakedFolder() +
                                                                            "/app/config-app.json");
        ASSERT_TRUE(installation) << installation.error();
        shared = std::make_unique<standin::StandIn>(standin::Options{
            .contentRoot = standin::bakedContentRoot(),
            .accountsFolder = accounts,
            .storePublicKey = installation->settings["googleLicenseKey"].toText(),
            .pushApplications = standin::pushApplications(installation->configs),
            .offerWallApplications = standin::OfferNetwork::applicationsOf(installation->configs)});
        ASSERT_TRUE(shared->addPatch(drive::Session::noStoryPatch()));
        ASSERT_TRUE(shared->start());
        ASSERT_TRUE(installation->writeGamesConfiguration(shared->host()));
        const Value written = json(platform::readFile(installation->configFile).valueOr(""));
        for (const auto& [key, value] : written["configs"].members())
            game.options().config.set(key, value);
    }
    void TearDown() override {
        PhonePurchaseTest::TearDown();
        shared.reset();
    }

    /// A new game that lets the device hear of pushes, buys a pouch of gems and earns on the offer wall.
    /// Answers the receipt of the purchase, as the phone's store made it.
    Value playAndBuy(const std::string& player) {
        game.options().device = GetParam();
        game.options().player = player;
        game.start();
        run("expect window NotificationsConsentPopup \n tap ok_btn");
        const double gems = scalar("GEMSTONE");
        buyPouch();
        run("store confirm");
        const auto paid = StandInStore::instance().transactions().back();
        settle(gems + POUCH_GEMS);
        run("tap defaultStrip.menuItem_1 \n tap tabFactory_mc.tab7_btn \n tap gems_offers.earn_btn \n"
            "tap deviceOfferWall.panel.survey_btn \n expect text deviceOfferWall.panel.survey_done.label_txt "
            "Done \n"
            "tap deviceOfferWall.panel.close_btn");
        EXPECT_TRUE(game.runUntil([&] { return scalar("GEMSTONE") == gems + POUCH_GEMS + SURVEY_GEMS; }))
            << player << " has " << scalar("GEMSTONE");
        EXPECT_EQ(scalar("IAP_PURCHASES"), 1) << player;

        const std::string receipt =
            toJson(Value::map({{"signedData", paid.signedData}, {"signature", paid.signature}}));
        const bool ios = GetParam() == DeviceKind::IOS;
        return Value::map({{"vendorKey", ios ? "apple" : "googlePlayV3"},
                           {"receipt", ios ? platform::base64Encode(receipt) : receipt},
                           {"transactionId", paid.id},
                           {"productIdentifier", paid.productId}});
    }

    Value historyAtTheServer() { return game.call("player.purchaseHistory.get").result["purchaseHistory"]; }

    std::unique_ptr<standin::StandIn> shared;
};

TEST_P(SharedStandInTest, ServesEveryGameAndTakesAReceiptFromOnePlayerOnly) {
    const Value wrensReceipt = playAndBuy("");
    EXPECT_EQ(game.call("player.moneyReceipt.verify", wrensReceipt).status, 0);
    const Value wrensHistory = historyAtTheServer();
    EXPECT_EQ(wrensHistory.size(), 1U);
    game.quit();

    playAndBuy("bram");
    // The survey's gems fly to the bar before they count as shown.
    game.runFor(4s);
    const double bramsGems = scalar("GEMSTONE");
    EXPECT_EQ(game.call("player.moneyReceipt.verify", wrensReceipt).status, RECEIPT_REFUSED);
    game.runFor(2s);
    EXPECT_EQ(scalar("GEMSTONE"), bramsGems);
    EXPECT_EQ(scalar("IAP_PURCHASES"), 1);
    EXPECT_EQ(historyAtTheServer().size(), 1U);
    EXPECT_EQ(shared->pushRegistrations().size(), 2U);
    EXPECT_EQ(game.errors(), Strings());
    game.quit();

    game.options().player = "";
    game.start();
    EXPECT_EQ(historyAtTheServer(), wrensHistory);
}

INSTANTIATE_TEST_SUITE_P(BothPhones, SharedStandInTest, testing::Values(DeviceKind::IOS, DeviceKind::ANDROID),
                         [](const auto& kind) { return std::string(platform::nameOf(kind.param)); });

} // namespace
} // namespace mirel::game
