/*
 * Checks how accounts outlive damage to their record files. The tests make accounts, spoil or
 * remove their files in the temporary folder, and then ask the same `Accounts` object to name the
 * loss, make the record anew or give out a further number. What the device still holds, its user
 * id and secret, is played by the `Account` values kept from `generate`.
 */
#include "standin/Accounts.h"
#include "platform/Codecs.h"
#include "platform/Files.h"
#include "support/GameTest.h"

namespace mirel::standin {
namespace {

class AccountsTest : public GameTest {
protected:
    std::string file(const Accounts::Account& account) { return tempDir() + "/" + account.userId + ".json"; }

    // The claim is signed with the account's secret and the signature follows it in hex, as
    // `userId:nonce:hmac`; a record with another secret would not accept it.
    static std::string token(const Accounts::Account& account) {
        const std::string claim = account.userId + ":nonce";
        return claim + ":" + platform::toHex(platform::hmacSha256(account.secret, claim));
    }

    // Declared before `accounts`, which is built with it: members are made in this order and
    // destroyed in reverse.
    Disk disk;
    Accounts accounts{disk, tempDir()};
};

TEST_F(AccountsTest, ALostRecordIsNamedAndMadeAnewOnlyForItsUserUnderTheSecretTheDeviceKept) {
    const Accounts::Account first = accounts.generate();
    const Accounts::Account second = accounts.generate();
    EXPECT_EQ(accounts.lostRecord(first.userId), "");
    EXPECT_FALSE(accounts.remake(first.userId, "a taken secret")) << "a whole record is never replaced";

    // A folder in the record's place is no lost file; the record made anew is held until it can be written.
    for (const char* damage : {"", "{\"secret\": ", "{}", "gone", "folder"}) {
        // Each round damages the record that the round before made anew, so the folder, which
        // stays in the record's place, has to come last.
        SCOPED_TRACE(damage);
        if (std::string_view(damage) == "gone") {
            ASSERT_TRUE(platform::removePath(file(first)));
        } else if (std::string_view(damage) == "folder") {
            ASSERT_TRUE(platform::removePath(file(first)));
            ASSERT_TRUE(platform::makeFolder(file(first)));
        } else {
            ASSERT_TRUE(platform::writeFile(file(first), damage));
        }
        EXPECT_FALSE(accounts.byRequestToken(token(first)));
        EXPECT_THAT(
            accounts.lostRecord(first.userId),
            testing::AllOf(testing::HasSubstr(file(first)),
                           testing::HasSubstr(std::string_view(damage) == "gone" ? "missing" : "damaged")));

        const auto remade = accounts.remake(first.userId, first.secret);
        ASSERT_TRUE(remade);
        // The token is the one refused above: it works again because the record was made under the
        // same secret, though the key is read from the new record.
        EXPECT_EQ(accounts.byRequestToken(token(first))->authKey, remade->authKey);
        EXPECT_TRUE(accounts.byAuthKey(remade->authKey));
    }
    // A user that the server never made has no record to lose, nor one to claim.
    for (const std::string stranger : {"999", "1000099", "01000001", "abc"}) {
        // The empty answer is also what a user with a whole record gets, so `remake` has to refuse
        // strangers by itself.
        EXPECT_EQ(accounts.lostRecord(stranger), "") << stranger;
        EXPECT_FALSE(accounts.remake(stranger, "x")) << stranger;
    }
    EXPECT_TRUE(accounts.byRequestToken(token(second)));
}

TEST_F(AccountsTest, TheNumberOfAUserWhoseRecordWasLostIsNeverGivenToAnother) {
    const Accounts::Account first = accounts.generate();
    const Accounts::Account second = accounts.generate();
    ASSERT_TRUE(platform::removePath(file(second)));
    // With both files gone, no record shows that these numbers were given out.
    ASSERT_TRUE(platform::removePath(file(first)));
    const Accounts::Account third = accounts.generate();
    EXPECT_NE(third.userId, first.userId);
    EXPECT_NE(third.userId, second.userId);
    EXPECT_NE(accounts.lostRecord(second.userId), "");

    // A folder from before the last number was kept knows its users by their records.
    ASSERT_TRUE(platform::removePath(tempDir() + "/last-user-id"));
    // Only the record of `third` is left to count from, and the next number has to be above it.
    Accounts older{disk, tempDir()};
    EXPECT_GT(toInt(older.generate().userId), toInt(third.userId));
}

} // namespace
} // namespace mirel::standin
