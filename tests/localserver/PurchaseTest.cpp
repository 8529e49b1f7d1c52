/*
 * Checks the ways in which scalars are paid for and paid out: purchases with game currency, store
 * transactions, restored purchases and credited records. The fixture starts a player with 7 GOLD,
 * and its helpers turn a few arguments into commands, so that the tests mostly compare the deltas
 * of replies. The rule they share is that a payment happens in full or not at all, and that
 * repeating a report pays nothing more, also after a restart.
 */
#include "localserver/LocalServerTest.h"

#include "core/localserver/service/InAppPurchaseService.h"
#include "core/localserver/service/InventoryService.h"
#include "platform/Files.h"

namespace mirel::localserver {
namespace {

struct PurchaseTest : LocalServerTest {
    // The amounts are chosen to hit limits: 7 GOLD buys NAIL three times by price, but invMax
    // stops it earlier. PEARL is priced in a currency the player starts without, and RELIC has no
    // price.
    void SetUp() override {
        content = R"({
            "PlayerScalar": [{"uid": "GOLD", "bag": "scalars", "defaultAmount": 7}, {"uid": "IAP_PURCHASES"}],
            "Consumable": [
                {"uid": "NAIL", "[cost]": "2*GOLD", "amount": 5, "invMax": 10, "[invMaxModifiers]": "SHED"},
                {"uid": "PURSE", "[cost]": "1*GOLD", "[tags]": "@USE_SELF", "[reward]": "3*XP"},
                {"uid": "PEARL", "[cost]": "3*GEMSTONE", "amount": "0"}, {"uid": "RELIC"}],
            "Collection": [{"uid": "SET", "[items]": "RELIC NAIL PEARL"}, {"uid": "ODD", "[items]": "NAIL XP"}],
            "Quest": [{"uid": "ERRAND"}],
            "InAppPurchase": [{"uid": "GEMS", "productId": "com.gems", "[reward]": "10*GEMSTONE"}]})";
        play();
    }

    Reply buy(const char* uid) { return send("player.purchase", Value::map({{"scalar", uid}})); }
    Reply buyAll(const char* uid) { return send("player.purchasecollection", Value::map({{"scalar", uid}})); }

    double gemsPaidFor(const char* transactionId, bool finished, const char* productId = "com.gems") {
        const Value args =
            Value::map({{"transactionId", transactionId}, {"finished", finished}, {"productId", productId}});
        // A delta without GEMSTONE reads as 0, so 0 stands for "nothing was paid".
        return delta(succeed("player.moneyReceipt.store", args))["GEMSTONE"].toNumber();
    }

    Reply credit(const char* grants, const char* tokens) {
        return succeed("qorvmonetization.credit",
                       Value::map({{"qorvRecords", grants}, {"monetizationRecords", tokens}}));
    }
};

TEST_F(PurchaseTest, RequirementsReadFromLeftToRight) {
    const std::pair<const char*, bool> cases[] = {
        {"7*GOLD", true}, {"8*GOLD", false}, {"7.9*GOLD", true}, {"7=GOLD", true},   {"6=GOLD", false},
        {"8>GOLD", true}, {"7>GOLD", false}, {"6<GOLD", true},   {"7<GOLD", false},  {"GOLD", true},
        {"XP", false},    {"9*", true},      {"", true},         {"1=2*GOLD", true},
    };
    for (const auto& [requirement, holds] : cases)
        EXPECT_EQ(AbstractService::inventory().meetsRequirements({"GOLD", requirement}), holds)
            << requirement;
}

TEST_F(PurchaseTest, ACostIsPaidWholeOrNotAtAll) {
    // Two costs of 5 GOLD are affordable one by one but not together. A negative cost would add
    // gold, and 4294967296 is 2 to the power of 32, which would become 0 in a 32-bit integer.
    for (const char* costs : {"5*GOLD 5*GOLD", "1*GOLD 1*XP", "GOLD", "-3*GOLD", "4294967296*GOLD"}) {
        transact([&] { EXPECT_FALSE(AbstractService::transactions().deduct(split(costs, " "))) << costs; });
        EXPECT_EQ(scalar("GOLD"), 7) << costs;
    }
    transact([] { EXPECT_TRUE(AbstractService::transactions().deduct({"3*GOLD", "4*GOLD"})); });
    EXPECT_EQ(scalar("GOLD"), 0);
}

TEST_F(PurchaseTest, APurchaseStopsAtTheLimitAndARefusedOneCostsNothing) {
    give("NAIL", 9);
    give("SHED", 2);
    // SHED raises the limit from 10 to 12, so of the pack of 5 only 3 fit on top of 9. The price
    // is still the full 2 GOLD.
    EXPECT_EQ(delta(buy("NAIL")), json(R"({"GOLD": -2, "NAIL": 3})"));
    EXPECT_THAT(buy("NAIL"), FailsWith(GameStatus::PURCHASE_LIMIT_REACHED));
    EXPECT_THAT(buy("PEARL"), FailsWith(GameStatus::NOT_ENOUGH_RESOURCES));
    // An item without a cost is refused as unaffordable and not given away.
    EXPECT_THAT(buy("RELIC"), FailsWith(GameStatus::NOT_ENOUGH_RESOURCES));
    EXPECT_EQ(buy("UNKNOWN").status, 0);
    EXPECT_EQ(scalar("GOLD"), 5);
    // PURSE is used up as it arrives, so its own count ends unchanged while its reward is paid.
    EXPECT_EQ(delta(buy("PURSE")), json(R"({"GOLD": -1, "PURSE": 0, "XP": 3})"));
}

TEST_F(PurchaseTest, ACollectionIsCompletedForOnePriceInTheFirstCurrency) {
    // XP is no consumable, so this collection cannot be bought.
    EXPECT_THAT(buyAll("ODD"), FailsWith(GameStatus::ERROR));
    give("GOLD", 4);
    EXPECT_THAT(buyAll("SET"), FailsWith(GameStatus::NOT_ENOUGH_RESOURCES));
    give("GOLD", 5);
    // NAIL costs 2 and PEARL 3, and the 3 GEMSTONE are charged as GOLD too: 5 in all, which is why
    // 4 was refused. PEARL arrives as 1 despite its amount of "0", and RELIC, which has no cost,
    // is not part of the deal.
    EXPECT_EQ(delta(buyAll("SET")), json(R"({"GOLD": -5, "NAIL": 5, "PEARL": 1})"));
    EXPECT_EQ(buyAll("SET").messages, Value::map());
}

TEST_F(PurchaseTest, AStoreTransactionPaysAndCountsExactlyOnceInOneAnswer) {
    EXPECT_EQ(gemsPaidFor("GPA.1.2", false), 0);
    // Neither an unfinished transaction nor an unknown product may use up the transaction id,
    // because the same id has to pay below.
    EXPECT_EQ(gemsPaidFor("GPA.1.2", true, "com.unknown"), 0);
    EXPECT_EQ(scalar("IAP_PURCHASES"), 0);
    const Value args = json(R"({"transactionId": "GPA.1.2", "finished": true, "productId": "com.gems"})");
    EXPECT_EQ(delta(succeed("player.moneyReceipt.store", args)),
              json(R"({"GEMSTONE": 10, "IAP_PURCHASES": 1})"));
    EXPECT_EQ(gemsPaidFor("GPA.1.2", false), 0);

    shutDown();
    // `boot` and not `play`, so the report arrives before the player has been loaded in this
    // session.
    boot();
    // The store reports it again, and it is verified again: nothing more is paid or counted.
    EXPECT_EQ(delta(succeed("player.moneyReceipt.store", args)), Value::map());
    EXPECT_EQ(gemsPaidFor("GPA.1.3", true), 10);
    succeed("player.moneyReceipt.remove", R"({"transactionId": "GPA.1.3"})");
    restart();
    // Removing the receipt forgets the transaction but takes back neither its gems nor its count.
    EXPECT_FALSE(InAppPurchaseService::instance().doesTransactionExist("GPA.1.3"));
    EXPECT_EQ(scalar("GEMSTONE"), 20);
    EXPECT_EQ(scalar("IAP_PURCHASES"), 2);
}

TEST_F(PurchaseTest, ARestorePaysWhatIsUnpaidAndRecordsItAtOnce) {
    gemsPaidFor("1", true);
    gemsPaidFor("2", false);
    const char* history = R"({"purchaseHistory": [
        {"transactionId": "apple1", "reward": ["1*XP"]}, {"transactionId": "apple2", "reward": ["2*XP"]},
        {"transactionId": "google--GPA.7.8", "reward": ["4*XP"]}, {"transactionId": "2", "reward": ["8*XP"]}]})";
    // The ids lose their store's prefix: "apple1" is the paid "1", and "apple2" is "2", still
    // unpaid. The last entry is "2" once more and pays nothing, so XP comes to 2 + 4 = 6.
    EXPECT_EQ(succeed("player.iap.restore", history).result, Value::list({"2", "GPA_7.8"}));
    restart();
    EXPECT_EQ(succeed("player.iap.restore", history).result, Value::list());
    EXPECT_EQ(scalar("XP"), 6);
    // What a restore pays is a purchase like any other, and is counted once with its payment.
    EXPECT_EQ(scalar("IAP_PURCHASES"), 3);
}

TEST_F(PurchaseTest, GrantsAndTokensAreCreditedByTheirDifference) {
    const Reply first = credit("a.b:3,ERRAND:5,BROKEN,XP:x", "t.1:0:100:0,t.2:0:0:0,t.3:0:x:1");
    // Entries without a readable amount are skipped and do not spoil the others. ERRAND, a quest,
    // is credited but does not show in the delta.
    EXPECT_EQ(delta(first), json(R"({"a.b": 3, "GOLD": 100})"));
    EXPECT_EQ(first.result, json(R"({"qorv": true, "monetization": true})"));
    EXPECT_EQ(scalar("ERRAND"), 5);

    restart();
    EXPECT_EQ(credit("a.b:3", "t.1:0:100:5,t.2:0:1:1").result,
              json(R"({"qorv": false, "monetization": false})"));
    // A lower total than before takes the difference back: 1 - 3 = -2.
    EXPECT_EQ(delta(credit("a.b:1", "")), json(R"({"a.b": -2})"));
}

TEST_F(PurchaseTest, ACreditAheadOfTheFirstLoadSurvivesTheNewPlayersDefaults) {
    shutDown();
    // `SetUp` has already created a player, so the save must go before a new one can start.
    ASSERT_TRUE(platform::removePath(tempDir() + "/data"));
    boot();
    credit("", "t:0:100:0");
    // The default of 7 is added to the 100 credited earlier and does not replace it.
    EXPECT_EQ(succeed("player.get").result["scalars"]["GOLD"], 107);
}

} // namespace
} // namespace mirel::localserver
