/*
 * Plays the market and the purchase flow against a store and a server that the tests control.
 * FakeStore stands behind the native bridge, serves the product list a test gives it and writes
 * down verdicts on receipts as short strings. Server calls end in a HeldCall or in
 * RecordedCommands, so a test decides how they are answered and then compares the verdicts or the
 * commands sent. The tests without the fake store look at what the market's window shows on a
 * phone or on a desktop.
 */
#include "../village/VillageTest.h"

#include "core/CommandCallManager.h"
#include "drive/Targets.h"
#include "game/module/iap/InAppPurchaseModule.h"
#include "game/module/iap/ReceiptCommands.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "support/RecordedCommands.h"
#include "system/nativebridge/NativeBridge.h"
#include "system/ui/ModalWindowManager.h"

namespace mirel::game {
namespace {

// The first word of a verdict tells which callback came: "paid" for a receipt accepted, "kept" for
// one that stays to be tried again, "forgot" for one that is dropped. The order of the list is the
// order of the callbacks, which the tests compare as well.
struct FakeStore : nativebridge::IMonetizationManager {
    void buyProduct(const std::string&) override {}
    void productReceived(const std::string& id, const std::string&, const Value&) override {
        verdicts.push_back("paid " + id);
    }
    void productUnverified(const std::string& id, const Value&) override { verdicts.push_back("kept " + id); }
    void productRefused(const std::string& id, const Value&) override { verdicts.push_back("forgot " + id); }
    void loadProducts() override {}
    Value getProducts() const override { return products; }
    void syncPreviousPurchases() override {}
    void restoreTransactions() override {}
    EventDispatcher& eventDispatcher() override { return events; }

    Value products;
    Strings verdicts;
    EventDispatcher events;
};

/// A call that goes nowhere, and that the test answers.
struct HeldCall : shell::ICommandCall {
    explicit HeldCall(const shell::ServerApiCall& apiCall) : ICommandCall(apiCall) {}
    ICommandCall& addPlayerId() override { return *this; }
    ICommandCall& addAuthKey() override { return *this; }
    ICommandCall& call() override { return *this; }
    ICommandCall& batch() override { return *this; }
};

class StorePurchaseTest : public VillageTest {
protected:
    // Member initializers run before this body, so store already holds a FakeStore here although
    // it is declared further down. The fixture is built anew for each test, so products and
    // verdicts start empty.
    StorePurchaseTest() { nativebridge::NativeBridge::instance().setMonetizationManager(store); }

    InAppPurchaseModule& module = InAppPurchaseModule::instance();
    std::shared_ptr<FakeStore> store = std::make_shared<FakeStore>();
};

/// The labels of the market's tabs that show.
Strings marketTabs() {
    // Needs an open window whose sprite is a MovieClip: the static_cast below checks nothing.
    // Callers open the market first.
    Strings labels;
    auto* market = shell::FrontController::instance().windowManager()->activeWindow();
    // A std::function, since a lambda held in an auto variable could not call itself by name.
    const std::function<void(const display::DisplayObject&)> walk = [&](const display::DisplayObject& object) {
        // Returning before the children are visited drops the whole subtree, so a label that is
        // itself visible inside a hidden tab is not listed.
        if (!object.visible())
            return;
        if (const auto* text = dynamic_cast<const display::TextField*>(&object))
            labels.push_back(text->text());
        if (const auto* container = dynamic_cast<const display::DisplayObjectContainer*>(&object)) {
            for (const auto& child : container->children())
                walk(*child);
        }
    };
    walk(static_cast<display::MovieClip&>(*market->getSprite()).require("tabFactory_mc"));
    return labels;
}

// The fake store still has no products here, so the Gems tab has to show before any product is
// known.
TEST_F(StorePurchaseTest, APhoneOffersGemsInTheMarket) {
    play("tap defaultStrip.menuItem_1 \n expect window BasicMarket \n wait 500");
    EXPECT_THAT(marketTabs(), testing::Contains("Gems"));
}

/// The market of a phone, whose store's stand-in knows the prices.
class PhoneMarketTest : public GameTest {
protected:
    drive::Session game;
};

TEST_F(PhoneMarketTest, AStorePriceStandsInTheMiddleOfItsButton) {
    // Set before start(), so that the game comes up as a phone from its first window on.
    game.options().device = platform::DeviceKind::IOS;
    game.start();
    std::ostringstream said;
    drive::Script(game, said).runAll(R"(expect window NotificationsConsentPopup
                                        tap no_btn
                                        tap defaultStrip.menuItem_1
                                        tap tabFactory_mc.tab7_btn
                                        wait 800)");
    for (const char* card : {"gems_pouch", "gems_chest", "gold_sack"}) {
        const auto found = drive::findShowing(fmt::format("{}.purchase_btn", card));
        // Stops the test before the result is dereferenced, and prints why the button was not
        // found.
        ASSERT_TRUE(found) << found.error();
        const auto& button = dynamic_cast<const display::MovieClip&>(**found);
        const auto& amount = button.require<display::TextField>("cost.amount_txt");
        ASSERT_FALSE(amount.text().empty()) << card;
        // The price is drawn at the right of its field, where no coin stands beside it.
        const double textMiddle =
            amount.getBounds(&button).right() - display::TextField::GUTTER - amount.textWidth() / 2;
        // Measured in the button's own coordinates, like the text above, so the two middles can be
        // compared directly. For example, a field ending at 100 with a gutter of 2 and a text 40
        // wide has its text middle at 100 - 2 - 20 = 78; a face from 20 with a width of 116 has
        // its middle at 78 too.
        const Rectangle face = button.require("bg").getBounds(&button);
        EXPECT_NEAR(textMiddle, face.x + face.width / 2, 2) << card << " " << amount.text();
    }
    EXPECT_EQ(game.errors(), Strings());
}

class DesktopMarketTest : public VillageTest {};

TEST_F(DesktopMarketTest, TheDesktopOffersNoGemsForItsStoreSellsNone) {
    play("tap defaultStrip.menuItem_1 \n expect window BasicMarket \n wait 500");
    // "Buildings" proves that the tabs were really read; with an empty list the check for missing
    // gems would pass by itself.
    EXPECT_THAT(marketTabs(), testing::AllOf(testing::Contains("Buildings"), testing::Not(testing::Contains("Gems"))));
}

TEST_F(StorePurchaseTest, ProductsOfEitherStoreFindTheirRowsAndPrices) {
    auto& rows = module.inAppPurchaseCodec();
    // The rows are replaced by three known ones: getItem() makes a row for a uid that the emptied
    // codec does not hold.
    rows.clearData();
    rows.getItem("earn").tags = {"@EARN"};
    rows.getItem("few").productId = "gems.few";
    rows.getItem("many").productId = "gems.many";
    // Without products from the store even the "earn" row, which has no product id, is not
    // offered.
    EXPECT_TRUE(module.getValidInAppPurchaseTypeList().empty());

    // One product names itself by "sku" and the other by "identifier", and both must find their
    // row. The empty value and the empty map between them have no id and must be passed over
    // without ending the search, or "few" would be lost.
    store->products = Value::list({Value::map({{"sku", "gems.many"}, {"price", "$5"}}), Value(), Value::map(),
                                   Value::map({{"identifier", "gems.few"}, {"price", 1.5}})});
    // The expected order is that of the store's list, "many" before "few", with the row that no
    // product names at the end.
    EXPECT_EQ(module.getValidInAppPurchaseTypeList(),
              (std::vector{rows.find("many"), rows.find("few"), rows.find("earn")}));
    EXPECT_EQ(module.getPrice("gems.few"), 1.5);
    // A price that came as text has no number to give, so it reads as 0 while its string is kept
    // as the store wrote it.
    EXPECT_EQ(module.getPrice("gems.many"), 0);
    EXPECT_EQ(module.getPriceString("gems.many"), "$5");
}

TEST_F(StorePurchaseTest, OnlyTheServersAnswerIsAVerdict) {
    std::shared_ptr<HeldCall> last;
    Tracked owner;
    // The executor must run within execute() itself, since the test answers through last right
    // after each call. It writes to last by reference, so last has to outlive its use.
    shell::CommandCallManager::instance().setExecutor({&owner, [&](const shell::ServerApiCall& apiCall) {
                                                           return last = std::make_shared<HeldCall>(apiCall);
                                                       }});

    // Each reply goes to both stores' commands, which makes six failures. The timed-out ones
    // appear in neither list of verdicts below: without an answer from the server nothing is
    // decided about the receipt.
    const std::pair<const char*, shell::Reply> failures[] = {
        {"timed out", {.status = shell::Reply::NO_ANSWER, .webFailure = shell::WebFailure{408, "late"}}},
        {"failed", {.status = 3}},
        {"forged", {.status = RECEIPT_REFUSED}},
    };
    for (const auto& [id, reply] : failures) {
        IOSInAppPurchaseVerifyCommand::execute("apple", "receipt", id);
        EXPECT_FALSE(last->failureWrapper(reply));
        AndroidInAppPurchaseVerifyCommand::execute("googlePlayV3", "receipt", id);
        EXPECT_FALSE(last->failureWrapper(reply));
    }
    IOSInAppPurchaseVerifyCommand::execute("apple", "receipt", "honest");
    last->successWrapper({});
    // A refusal is forgotten once the player has read its notice; any other failure is kept to be tried
    // again.
    EXPECT_EQ(store->verdicts, (Strings{"kept failed", "kept failed", "paid honest"}));
    // Six taps for six failures: each leaves one notice, also the timed-out ones, and the purchase
    // that succeeded leaves none.
    play("tap ok_btn \n tap ok_btn \n tap ok_btn \n tap ok_btn \n tap ok_btn \n tap ok_btn \n expect window "
         "none");
    EXPECT_EQ(store->verdicts,
              (Strings{"kept failed", "kept failed", "paid honest", "forgot forged", "forgot forged"}));
}

TEST_F(StorePurchaseTest, OneReconciliationRunsAtATimeAndADroppedOneBlocksNoOther) {
    {
        // The block ends with the request unanswered and its recorder gone. The reconciliation
        // begun here must not count as running any longer, or the next one would send nothing.
        RecordedCommands dropped;
        module.syncInAppPurchaseHistory();
        module.syncInAppPurchaseHistory();
        EXPECT_EQ(dropped.sent("player.purchaseHistory.get").size(), 1U);
    }
    RecordedCommands commands;
    module.syncInAppPurchaseHistory();
    // The history holds "apple7", the restore answers "7", and the sync must carry "7": the last
    // step sends what the restore returned, not the history itself.
    const Value history = Value::list({Value::map({{"transactionId", "apple7"}})});
    commands.succeed("player.purchaseHistory.get", Value::map({{"purchaseHistory", history}}));
    commands.succeed("player.iap.restore", Value::list({"7"}));
    EXPECT_EQ(commands.sent("player.iap.sync").at(0)["purchaseHistory"], Value::list({"7"}));

    // Only this answer ends the chain of get, restore and sync. The count of 2 below is the
    // request from before the chain and the new one; it would stay at 1 if the finished run still
    // blocked.
    commands.succeed("player.iap.sync");
    module.syncInAppPurchaseHistory();
    EXPECT_EQ(commands.sent("player.purchaseHistory.get").size(), 2U);
}

} // namespace
} // namespace mirel::game
