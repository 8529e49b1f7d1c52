#include "standin/Receipts.h"
#include "platform/Codecs.h"
#include "platform/Files.h"
#include "platform/Signing.h"
#include "support/GameTest.h"

namespace mirel::standin {
namespace {

class ReceiptsTest : public GameTest {
protected:
    ReceiptsTest()
        : key(*platform::makeSigningKey()),
          receipts(disk, tempDir(), *platform::publicKeyOf(key), tempDir() + "/catalogue.json") {
        EXPECT_TRUE(platform::writeFile(tempDir() + "/catalogue.json",
                                        R"({"products": [{"id": "pouch", "reward": ["15*GEMSTONE"]}]})"));
    }

    /// A request to verify a purchase, as the phone of that store sends it.
    Value request(const std::string& vendor, const std::string& transactionId,
                  const std::string& signingKey) {
        const bool apple = vendor == "apple";
        const std::string data =
            toJson(apple ? Value::map({{"transaction-id", transactionId}, {"product-id", "pouch"}})
                         : Value::map({{"orderId", transactionId}, {"productId", "pouch"}}));
        const std::string receipt =
            toJson(Value::map({{"signedData", data}, {"signature", *platform::signData(signingKey, data)}}));
        return Value::map({{"vendorKey", vendor},
                           {"receipt", apple ? platform::base64Encode(receipt) : receipt},
                           {"transactionId", transactionId},
                           {"productIdentifier", "pouch"}});
    }

    std::size_t purchasesOf(const std::string& userId) const {
        return receipts.history(userId)["purchaseHistory"].size();
    }

    std::string key;
    Disk disk;
    Receipts receipts;
};

TEST_F(ReceiptsTest, AReceiptIsGoodOnceAndForOnePlayerOnly) {
    for (const char* vendor : {"apple", "googlePlayV3"}) {
        const Value receipt = request(vendor, "GPA.1-2", key);
        EXPECT_EQ(receipts.verify("wren", receipt), std::nullopt) << vendor;
        // A phone whose answer was lost sends it again: answered as before, and nothing is added.
        EXPECT_EQ(receipts.verify("wren", receipt), std::nullopt) << vendor;
        EXPECT_EQ(receipts.verify("bram", receipt), "another player has used this receipt") << vendor;
        EXPECT_EQ(receipts.verify("wren", receipt), std::nullopt) << vendor;

        Value forged = request(vendor, "GPA.1-3", *platform::makeSigningKey());
        EXPECT_EQ(receipts.verify("bram", forged), "the store did not sign this receipt") << vendor;
        Value other = request(vendor, "GPA.1-3", key);
        other.set("transactionId", "GPA.1-4");
        EXPECT_EQ(receipts.verify("bram", other), "the receipt is for another purchase") << vendor;
    }
    EXPECT_EQ(purchasesOf("wren"), 2U);
    EXPECT_EQ(purchasesOf("bram"), 0U);
    EXPECT_EQ(receipts.history("wren")["purchaseHistory"][0],
              json(R"({"transactionId": "appleGPA.1-2", "reward": ["15*GEMSTONE"]})"));

    // Another run of the stand-in remembers who used each one.
    Receipts again(disk, tempDir(), *platform::publicKeyOf(key), tempDir() + "/catalogue.json");
    EXPECT_EQ(again.verify("bram", request("googlePlayV3", "GPA.1-2", key)),
              "another player has used this receipt");
}

TEST_F(ReceiptsTest, AFolderKeptBeforeReceiptsHadOwnersFindsThemInThePlayersHistories) {
    ASSERT_TRUE(platform::writeFile(tempDir() + "/purchases/wren%20fenn.json",
                                    R"([{"transactionId": "apple7", "productId": "pouch"}])"));
    EXPECT_EQ(receipts.verify("bram", request("apple", "7", key)), "another player has used this receipt");
    EXPECT_EQ(receipts.verify("wren fenn", request("apple", "7", key)), std::nullopt);
    EXPECT_EQ(purchasesOf("wren fenn"), 1U);
    EXPECT_EQ(purchasesOf("bram"), 0U);
}

} // namespace
} // namespace mirel::standin
