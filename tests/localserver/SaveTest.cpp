#include "localserver/LocalServerTest.h"

#include "core/localserver/CommandQueue.h"
#include "core/localserver/persistence/Sqlite.h"
#include "platform/Files.h"

#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>

namespace mirel::localserver {
namespace {

constexpr double START_GOLD = 1'000'000;

struct SaveTest : LocalServerTest {
    SaveTest() {
        content = R"({"PlayerScalar": [{"uid": "GOLD", "bag": "scalars", "defaultAmount": 1000000}],
                      "Consumable": [{"uid": "APPLE", "[cost]": "1*GOLD"}]})";
    }

    Reply buyApple() { return send("player.purchase", R"({"scalar": "APPLE"})"); }
    std::string savePath() { return tempDir() + "/data/mirel.db"; }
    std::string saveBytes() { return *platform::readFile(savePath()); }

    static double countInSchema(const std::string& type) {
        const std::string sql = "SELECT * FROM sqlite_master WHERE type = @type AND sql IS NOT NULL";
        return Sqlite::instance().query(sql, Value::map({{"@type", type}})).size();
    }

    /// The game must report that it cannot use the save, and must leave it as it is.
    void expectRefusedAndUntouched() {
        const std::string before = saveBytes();
        boot();
        const Reply reply = send("player.get");
        EXPECT_THAT(reply, FailsWith(GameStatus::COMMAND_NO_RETRY));
        EXPECT_NE(reply.messages.text(), "");
        EXPECT_FALSE(AbstractService::isPlayerLoaded());
        shutDown();
        EXPECT_TRUE(saveBytes() == before);
    }

    /// Buys apples without end, and writes a byte for each one that was answered.
    [[noreturn]] void buyUntilKilled(int answers) {
        comparesWithFile = false;
        play();
        while (buyApple().status == 0 && write(answers, "+", 1) == 1) {
        }
        _exit(1);
    }
};

/// While it lives, no file can be written to.
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &_limit);
        const rlimit none{0, _limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &_limit);
        signal(SIGXFSZ, _handler);
    }

private:
    sighandler_t _handler = signal(SIGXFSZ, SIG_IGN);
    rlimit _limit;
};

TEST_F(SaveTest, IsEncryptedHasItsSchemaAndIsWipedOnlyOnRequest) {
    play();
    buyApple();
    EXPECT_EQ(countInSchema("table"), 13);
    EXPECT_EQ(countInSchema("index"), 5);

    Sqlite::instance().createDataStore();
    succeed("player.get");
    EXPECT_EQ(scalar("APPLE"), 1);

    Sqlite::instance().close();
    for (const char* plain : {"SQLite", "APPLE", "player-1"})
        EXPECT_FALSE(contains(saveBytes(), plain)) << plain;

    Sqlite::instance().createDataStore(true);
    runFrames(2);
    EXPECT_EQ(countInSchema("table"), 13);
    EXPECT_TRUE(stateInFile().isNull());
}

TEST_F(SaveTest, AKillAtAnyMomentLosesNoAnsweredCommandAndKeepsNoHalfOfOne) {
    std::mt19937 chance(3);
    double apples = 0;
    for (int round = 0; round < 25; ++round) {
        shutDown();
        int answers[2];
        ASSERT_EQ(pipe(answers), 0);
        const pid_t game = fork();
        ASSERT_GE(game, 0);
        if (game == 0)
            buyUntilKilled(answers[1]);
        close(answers[1]);

        // The first rounds strike while the save is being made, the others among the purchases.
        char answer;
        for (int i = round < 5 ? 0 : 1 + chance() % 8; i > 0; --i)
            apples += read(answers[0], &answer, 1);
        usleep(chance() % (round < 5 ? 30'000 : 2'000));
        kill(game, SIGKILL);
        int status = 0;
        waitpid(game, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        while (read(answers[0], &answer, 1) == 1)
            ++apples;
        close(answers[0]);

        play();
        ASSERT_THAT(scalar("APPLE"), testing::AnyOf(apples, apples + 1));
        ASSERT_EQ(scalar("GOLD") + scalar("APPLE"), START_GOLD);
        apples = scalar("APPLE");
        if (round < 4) {
            shutDown();
            ASSERT_TRUE(platform::SqlConnection::removeDatabase(savePath()));
            apples = 0;
        }
    }
}

TEST_F(SaveTest, AFullDiskFailsTheCommandAndLeavesNothingOfItBehind) {
    play();
    comparesWithFile = false;
    std::vector<Reply> replies;
    {
        const FullDisk full;
        replies = {buyApple(), send("player.iap.sync", R"({"purchaseHistory": ["t1"]})"), buyApple()};
    }
    EXPECT_THAT(replies, testing::Each(FailsWith(GameStatus::COMMAND_NO_RETRY)));
    EXPECT_EQ(scalar("GOLD"), START_GOLD);

    comparesWithFile = true;
    EXPECT_EQ(delta(buyApple()), json(R"({"GOLD": -1, "APPLE": 1})"));
    EXPECT_EQ(succeed("player.iap.restore", R"({"purchaseHistory": [{"transactionId": "t1"}]})").result,
              Value::list({"t1"}));
    restart();
    EXPECT_EQ(scalar("APPLE"), 1);
}

TEST_F(SaveTest, AFileThatCannotBeOpenedFailsCommandsUntilItCan) {
    ASSERT_TRUE(platform::makeFolder(savePath()));
    boot();
    EXPECT_THAT(send("player.get"), FailsWith(GameStatus::COMMAND_NO_RETRY));

    ASSERT_TRUE(platform::removePath(savePath()));
    succeed("sql.createSchema");
    succeed("player.get");
}

TEST_F(SaveTest, AFailedReadFailsItsCommandAndTheQueueGoesOn) {
    play();
    comparesWithFile = false;
    Sqlite::instance().query("DROP TABLE decals");
    Sqlite::instance().commit();
    EXPECT_THAT(send("player.place.get", R"({"placeId": "place1"})"),
                FailsWith(GameStatus::COMMAND_NO_RETRY));
    EXPECT_EQ(buyApple().status, 0);
}

TEST_F(SaveTest, AWrongOrEmptyKeyIsReportedAndTheSaveLeftAsItIs) {
    play();
    buyApple();
    shutDown();

    const std::string rightSecret = secret;
    for (const char* wrong : {"another secret", ""}) {
        secret = wrong;
        expectRefusedAndUntouched();
    }
    secret = rightSecret;
    config.set("dbSalt", "another password");
    expectRefusedAndUntouched();

    config.erase("dbSalt");
    play();
    EXPECT_EQ(scalar("APPLE"), 1);
}

TEST_F(SaveTest, ADamagedSaveIsReportedAndLeftAsItIs) {
    play();
    shutDown();
    const std::string sound = saveBytes();
    const std::size_t half = sound.size() / 2;
    for (const std::string& damaged : {std::string(sound.size(), 'x'), sound.substr(0, half),
                                       sound.substr(0, 1024) + std::string(sound.size() - 1024, 'x')}) {
        ASSERT_TRUE(platform::writeFile(savePath(), damaged));
        expectRefusedAndUntouched();
    }
}

TEST_F(SaveTest, TheMockStorePlaysAndKeepsNothing) {
    config.set("data_store", "mock");
    play();
    succeed("player.login");
    EXPECT_EQ(delta(buyApple()), json(R"({"GOLD": -1, "APPLE": 1})"));
    succeed("player.moneyReceipt.store", R"({"transactionId": "t1"})");
    EXPECT_EQ(delta(succeed("qorvmonetization.credit",
                            R"({"qorvRecords": "APPLE:2", "monetizationRecords": "t:1:5:0"})")),
              json(R"({"APPLE": 2, "GOLD": 5})"));

    restart();
    EXPECT_EQ(scalar("APPLE"), 0);
    EXPECT_FALSE(platform::fileExists(savePath()));
}

} // namespace
} // namespace mirel::localserver
