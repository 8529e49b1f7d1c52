#include "standin/Receipts.h"
#include "platform/Codecs.h"
#include "platform/Files.h"
#include "platform/Signing.h"
#include "standin/StandIn.h"
#include "support/GameTest.h"

#include <fmt/format.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

TEST_F(ReceiptsTest, AReceiptOfOneStoreOrOfNothingIsRefused) {
    // One store's receipt, wrapped as the other's and sent with the ids that the other's data lacks.
    const Value google = request("googlePlayV3", "GPA.7", key);
    Value crossed = google;
    crossed.set("vendorKey", "apple").set("receipt", platform::base64Encode(google["receipt"].text()));
    // Signed data that names nothing.
    const std::string empty = "{}";
    const std::string signedEmpty =
        toJson(Value::map({{"signedData", empty}, {"signature", *platform::signData(key, empty)}}));
    for (Value refused :
         {Value(crossed).set("transactionId", "").set("productIdentifier", ""), crossed,
          Value::map({{"vendorKey", "googlePlayV3"}, {"receipt", signedEmpty}}),
          Value::map({{"vendorKey", "apple"}, {"receipt", platform::base64Encode(signedEmpty)}})})
        EXPECT_NE(receipts.verify("bram", refused), std::nullopt) << toJson(refused);
    EXPECT_EQ(purchasesOf("bram"), 0U);
    EXPECT_EQ(receipts.verify("wren", google), std::nullopt) << "its own store's receipt is good";
}

TEST_F(ReceiptsTest, AFolderKeptBeforeReceiptsHadOwnersFindsThemInThePlayersHistories) {
    ASSERT_TRUE(platform::writeFile(tempDir() + "/purchases/wren%20fenn.json",
                                    R"([{"transactionId": "apple7", "productId": "pouch"}])"));
    EXPECT_EQ(receipts.verify("bram", request("apple", "7", key)), "another player has used this receipt");
    EXPECT_EQ(receipts.verify("wren fenn", request("apple", "7", key)), std::nullopt);
    EXPECT_EQ(purchasesOf("wren fenn"), 1U);
    EXPECT_EQ(purchasesOf("bram"), 0U);
}

/// The files below the folder that a write cut short left.
Strings draftsIn(const std::string& folder) {
    Strings drafts;
    for (const std::string& name : platform::listFiles(folder)) {
        if (platform::fileNameOf(name).starts_with(platform::DRAFT_PREFIX))
            drafts.push_back(name);
    }
    return drafts;
}

TEST_F(ReceiptsTest, AVerificationKilledAtAnyWriteIsWholeAfterTheNextStart) {
    // Other players' receipts make the owners' file longer than the player's new history, so that a file
    // size limit between the two kills the verification at the owners' file alone.
    Value others = Value::map();
    for (int other = 0; other < 20; ++other)
        others.set(fmt::format("appleOTHER-{}", other), fmt::format("player-{}", other));
    const std::string ownersBefore = toJson(others);
    constexpr rlim_t SECOND_WRITE = 256;
    ASSERT_GT(ownersBefore.size(), SECOND_WRITE);

    const struct {
        const char* name;
        std::optional<rlim_t>
            bytesWritable; ///< none: as a kill between the two writes of today's build left it
        bool recorded;
    } cases[] = {{"at the history", 0, false},
                 {"at the owners", SECOND_WRITE, true},
                 {"after both", RLIM_INFINITY, true},
                 {"between the owners and the history, in the order of older builds", std::nullopt, true}};
    const Value receipt = request("apple", "T1", key);
    for (const auto& test : cases) {
        const std::string folder = fmt::format("{}/{}", tempDir(), &test - cases);
        ASSERT_TRUE(platform::writeFile(folder + "/receipts/owners.json", ownersBefore));
        if (!test.bytesWritable) {
            Value owners = others;
            ASSERT_TRUE(
                platform::writeFile(folder + "/receipts/owners.json", toJson(owners.set("appleT1", "wren"))));
            ASSERT_TRUE(platform::writeFile(
                folder + "/purchases/" + std::string(platform::DRAFT_PREFIX) + "kx0Ahm", ""));
        } else {
            // A real end in the middle of a write: past the limit a write is killed by SIGXFSZ.
            const pid_t verifier = ::fork();
            ASSERT_GE(verifier, 0);
            if (verifier == 0) {
                const rlimit noCore{0, 0};
                const rlimit writable{*test.bytesWritable, RLIM_INFINITY};
                ::setrlimit(RLIMIT_CORE, &noCore);
                ::signal(SIGXFSZ, SIG_DFL);
                ::setrlimit(RLIMIT_FSIZE, &writable);
                Disk dying;
                Receipts(dying, folder, *platform::publicKeyOf(key), tempDir() + "/catalogue.json")
                    .verify("wren", receipt);
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(verifier, &status, 0), verifier);
            const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
            EXPECT_EQ(killed, *test.bytesWritable != RLIM_INFINITY) << test.name;
        }
        EXPECT_EQ(draftsIn(folder).size(), test.bytesWritable == RLIM_INFINITY ? 0U : 1U) << test.name;

        StandIn next({.contentRoot = bakedContentRoot(), .accountsFolder = folder});
        ASSERT_TRUE(next.start()) << test.name;
        EXPECT_EQ(draftsIn(folder), Strings()) << test.name;

        Disk disk;
        Receipts again(disk, folder, *platform::publicKeyOf(key), tempDir() + "/catalogue.json");
        if (test.recorded) {
            EXPECT_EQ(again.verify("bram", receipt), "another player has used this receipt") << test.name;
        }
        // The phone sends a receipt again until an answer comes.
        EXPECT_EQ(again.verify("wren", receipt), std::nullopt) << test.name;
        EXPECT_EQ(again.verify("bram", receipt), "another player has used this receipt") << test.name;
        EXPECT_EQ(again.history("wren")["purchaseHistory"].size(), 1U) << test.name;
        const Value owners = json(platform::readFile(folder + "/receipts/owners.json").valueOr("{}"));
        EXPECT_EQ(owners["appleT1"], Value("wren")) << test.name;
        EXPECT_EQ(owners.size(), others.size() + 1) << test.name;
    }
}

} // namespace
} // namespace mirel::standin
