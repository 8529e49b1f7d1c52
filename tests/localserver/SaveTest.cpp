#include "localserver/LocalServerTest.h"

#include "core/localserver/CommandQueue.h"
#include "core/localserver/persistence/Schema.h"
#include "core/localserver/persistence/Sqlite.h"
#include "core/localserver/service/log/LogService.h"
#include "foundation/Log.h"
#include "platform/Files.h"
#include "support/FileModes.h"
#include "support/FullDisk.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <linux/capability.h>
#include <map>
#include <random>
#include <ranges>
#include <set>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>

namespace mirel::localserver {
namespace {

constexpr double START_GOLD = 1'000'000;
using Fault = Sqlite::Health::Fault;

struct SaveTest : LocalServerTest {
    SaveTest() {
        content = R"({"PlayerScalar": [{"uid": "GOLD", "bag": "scalars", "defaultAmount": 1000000}],
                      "Consumable": [{"uid": "APPLE", "[cost]": "1*GOLD"}]})";
    }

    Reply buyApple() { return send("player.purchase", R"({"scalar": "APPLE"})"); }
    std::string savePath() { return tempDir() + "/data/mirel.db"; }
    /// The last good copy and its note, whose paths hold when the game is not running too.
    std::string copyPath() { return tempDir() + "/data/mirel-last-good.db"; }
    std::string notePath() { return copyPath() + "-journal-of"; }
    void removeCopy() {
        ASSERT_TRUE(platform::removePath(copyPath()));
        ASSERT_TRUE(platform::removePath(notePath()));
    }
    std::string saveBytes() { return *platform::readFile(savePath()); }

    /// The files of the save as a kill would leave them: the database, its journal and the count of its
    /// commits. A file that is not there is empty.
    using Image = std::map<std::string, std::string>;
    Image saveImage() {
        Image image;
        for (const char* suffix : {"", "-wal", "-commits"})
            image[suffix] = platform::readFile(savePath() + suffix).valueOr("");
        return image;
    }
    void putBack(const Image& image) {
        ASSERT_TRUE(platform::removePath(savePath() + "-shm"));
        for (const auto& [suffix, bytes] : image)
            ASSERT_TRUE(bytes.empty() && !suffix.empty() ? platform::removePath(savePath() + suffix)
                                                         : platform::writeFile(savePath() + suffix, bytes));
    }

    /// Starts as the game does: the save is examined before it is opened, and played only when it is whole.
    Sqlite::Health startExamined() {
        launch();
        Sqlite::Health health = Sqlite::instance().examine();
        if (health.whole()) {
            send("sql.createSchema");
            enter();
        }
        return health;
    }

    /// The names of the save's tables or indexes ("table", "index").
    static std::set<std::string> namesInSave(const std::string& type) {
        const std::string sql = "SELECT name FROM sqlite_master WHERE type = @type AND sql IS NOT NULL";
        std::set<std::string> names;
        for (const Value& row : Sqlite::instance().query(sql, Value::map({{"@type", type}})))
            names.insert(row["name"].toText());
        return names;
    }

    /// The names of the tables or indexes ("TABLE", "INDEX") that the schema makes.
    static std::set<std::string> namesInSchema(const std::string& kind) {
        const std::string start = "CREATE " + kind + " IF NOT EXISTS ";
        std::set<std::string> names;
        for (const std::string& statement : schemaStatements()) {
            if (statement.starts_with(start))
                names.insert(before(statement.substr(start.size()), " "));
        }
        return names;
    }

    /// The game must report that it cannot use the save, and must leave it as it is, journal and all.
    void expectRefusedAndUntouched() {
        const Image before = saveImage();
        EXPECT_FALSE(startExamined().whole());
        boot();
        const Reply reply = send("player.get");
        EXPECT_THAT(reply, FailsWith(GameStatus::COMMAND_NO_RETRY));
        EXPECT_NE(reply.messages.text(), "");
        EXPECT_FALSE(AbstractService::isPlayerLoaded());
        shutDown();
        EXPECT_TRUE(saveImage() == before);
    }

    /// Where the journal stands: the bytes that it holds, none when it is not there.
    std::size_t journalSize() {
        const auto info = platform::fileInfo(savePath() + "-wal");
        return info ? info->size : 0;
    }

    /// The journal is a header and frames, each a header and one page of the save, numbered from 1 in the
    /// frame header's first word.
    static constexpr std::size_t JOURNAL_HEADER_BYTES = 32;
    static constexpr std::size_t FRAME_HEADER_BYTES = 24;
    static std::size_t wordAt(std::string_view bytes, std::size_t at) {
        std::size_t word = 0;
        for (const char byte : bytes.substr(at, 4))
            word = word << 8 | static_cast<unsigned char>(byte);
        return word;
    }
    /// The size of a page of the save, as the journal's header gives it.
    static std::size_t pageBytes(std::string_view journal) { return wordAt(journal, 8); }
    static std::size_t frameBytes(std::string_view journal) {
        return FRAME_HEADER_BYTES + pageBytes(journal);
    }

    /// Spoils the middle of a page of the save that no frame of its journal holds, so that nothing but the
    /// save's own file gives that page. Not the first: spoilt, it makes a save that the key does not open.
    static void spoilAPageOutsideTheJournal(Image& image) {
        const std::string& journal = image["-wal"];
        ASSERT_GE(journal.size(), JOURNAL_HEADER_BYTES + FRAME_HEADER_BYTES) << "the journal holds a frame";
        const std::size_t page = pageBytes(journal);
        std::set<std::size_t> inJournal;
        for (std::size_t at = JOURNAL_HEADER_BYTES; at + frameBytes(journal) <= journal.size();
             at += frameBytes(journal))
            inJournal.insert(wordAt(journal, at));
        for (std::size_t number = 2; number * page <= image[""].size(); ++number) {
            if (!inJournal.contains(number)) {
                image[""].replace((number - 1) * page + page / 2 - 50, 100, std::string(100, 'x'));
                return;
            }
        }
        FAIL() << "the journal holds every page of the save";
    }

    static Strings loggedErrors() {
        Strings errors;
        for (const LogEntry& entry : Log::getAllLogEntries()) {
            if (entry.type == Log::ERROR)
                errors.emplace_back(entry.message);
        }
        return errors;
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

TEST_F(SaveTest, IsEncryptedHasItsSchemaAndIsWipedOnlyOnRequest) {
    play();
    buyApple();
    EXPECT_EQ(namesInSave("table"), namesInSchema("TABLE"));
    EXPECT_EQ(namesInSave("index"), namesInSchema("INDEX"));

    Sqlite::instance().createDataStore();
    succeed("player.get");
    EXPECT_EQ(scalar("APPLE"), 1);

    Sqlite::instance().close();
    for (const char* plain : {"SQLite", "APPLE", "player-1"})
        EXPECT_FALSE(contains(saveBytes(), plain)) << plain;

    Sqlite::instance().createDataStore(true);
    runFrames(2);
    EXPECT_EQ(namesInSave("table"), namesInSchema("TABLE"));
    EXPECT_TRUE(stateInFile().isNull());
}

TEST_F(SaveTest, AKillAtAnyMomentLosesNoAnsweredCommandAndKeepsNoHalfOfOne) {
    std::mt19937 chance(3);
    double apples = 0;
    // The data folder is made on first use: made in the forked game, the next start here would make another.
    tempDir();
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

        // Only a kill before the first answer can leave the save unmade, and that is told too.
        if (const auto health = startExamined(); !health.whole()) {
            ASSERT_EQ(apples, 0) << health.describe();
            play();
        }
        ASSERT_THAT(scalar("APPLE"), testing::AnyOf(apples, apples + 1));
        ASSERT_EQ(scalar("GOLD") + scalar("APPLE"), START_GOLD);
        apples = scalar("APPLE");
        if (round < 4) {
            shutDown();
            ASSERT_TRUE(platform::SqlConnection::removeDatabase(savePath()));
            removeCopy();
            apples = 0;
        }
    }
}

TEST_F(SaveTest, ASaveThatCannotBeWrittenKeepsThePlayersChangesUntilItCan) {
    play();
    comparesWithFile = false;
    // Closed, the save folds its journal into the file, so that the next write must make a file grow.
    Sqlite::instance().close();
    const Image before = saveImage();
    std::vector<Reply> replies;
    {
        const FullDisk full;
        replies = {buyApple(), buyApple()};
        runFor(LogService::RETRY_WAIT * 2);
    }
    // The game plays on and tells the player once, and the files are as they were.
    EXPECT_THAT(replies, testing::Each(testing::Field(&Reply::status, 0)));
    EXPECT_EQ(delta(replies[1]), json(R"({"GOLD": -1, "APPLE": 1})"));
    EXPECT_EQ(std::ranges::count_if(Log::getAllLogEntries(),
                                    [](const LogEntry& entry) {
                                        return entry.message.starts_with("The game cannot be saved");
                                    }),
              1);
    EXPECT_TRUE(saveImage() == before);
    EXPECT_TRUE(LogService::instance().hasUnsaved());

    // Once it can be written, the next try writes everything, with no command needed.
    runFor(LogService::RETRY_WAIT * 2);
    EXPECT_FALSE(LogService::instance().hasUnsaved());
    comparesWithFile = true;
    EXPECT_EQ(stateInMemory(), stateInFile());
    buyApple();
    restart();
    EXPECT_EQ(scalar("APPLE"), 3);
    EXPECT_EQ(scalar("GOLD"), START_GOLD - 3);
}

TEST_F(SaveTest, WhileTheDiskIsFullTheSaveIsStillRead) {
    play();
    comparesWithFile = false;
    double apples = 0;
    {
        const FullDisk full;
        // The journal may have room left for a few commits.
        while (!LogService::instance().hasUnsaved() && apples < 50) {
            ASSERT_EQ(buyApple().status, 0);
            ++apples;
        }
        ASSERT_TRUE(LogService::instance().hasUnsaved());
        EXPECT_EQ(send("player.place.get", R"({"placeId": "place1"})").status, 0);
        EXPECT_EQ(buyApple().status, 0);
        EXPECT_EQ(scalar("APPLE"), apples + 1);
    }
    runFor(LogService::RETRY_WAIT * 2);
    EXPECT_FALSE(LogService::instance().hasUnsaved());
    restart();
    EXPECT_EQ(scalar("APPLE"), apples + 1);
}

TEST_F(SaveTest, ATransactionBeginsWithTheUnsavedChanges) {
    play();
    comparesWithFile = false;
    Sqlite::instance().close();
    {
        const FullDisk full;
        buyApple();
    }
    // What a command reads holds them, and its commit saves them with its own changes.
    const std::string apples = "SELECT value FROM scalars_model WHERE attribute = 'APPLE'";
    EXPECT_EQ(Sqlite::instance().query(apples)[0]["value"], 1);
    LogService::instance().clearLog();
    EXPECT_TRUE(LogService::instance().hasUnsaved());
    comparesWithFile = true;
    buyApple();
    EXPECT_FALSE(LogService::instance().hasUnsaved());
    restart();
    EXPECT_EQ(scalar("APPLE"), 2);
}

TEST_F(SaveTest, ASaveThatCannotBeCheckedForWantOfRoomIsNotTakenForDamaged) {
    play();
    buyApple();
    shutDown();
    const Image before = saveImage();
    launch();
    Sqlite::Health health;
    {
        const FullDisk full;
        health = Sqlite::instance().examine();
    }
    EXPECT_EQ(health.fault, Fault::UNWRITABLE);
    EXPECT_EQ(health.file, "");
    EXPECT_THAT(health.details, testing::HasSubstr("File too large"));
    EXPECT_TRUE(saveImage() == before);

    EXPECT_TRUE(startExamined().whole());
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

TEST_F(SaveTest, AFailedStartLeavesTheJournalBesideTheSave) {
    play();
    buyApple();
    Image image = saveImage();
    ASSERT_NE(image["-wal"], "") << "the purchase is in the journal only";
    shutDown();

    Image damaged = image;
    damaged[""] = std::string(image[""].size(), 'x');
    putBack(damaged);
    expectRefusedAndUntouched();

    putBack(image);
    secret = "another secret";
    expectRefusedAndUntouched();
    secret = "the player's secret";
    play();
    EXPECT_EQ(scalar("APPLE"), 1);
}

TEST_F(SaveTest, ADamagedOrEmptiedSaveIsGivenBackWithEveryAnsweredCommandThatCanStillBeRead) {
    // The first purchase is in the save's file, the three after the start in the journal alone, each a commit
    // of whole frames: `ends[k]` is where the journal stood after the k-th of them, `ends[0]` before them.
    using Ends = std::vector<std::size_t>;
    // Halfway through the first frame of the second: the first is still whole.
    const auto cut = [](Image& image, const Ends& ends) {
        image["-wal"].resize(ends[1] + frameBytes(image["-wal"]) / 2);
    };
    // In the page of the last frame of the last.
    const auto flip = [](Image& image, const Ends& ends) {
        image["-wal"][ends[3] - pageBytes(image["-wal"]) / 2] ^= 4;
    };
    // A bit of the first of the salts that the header gives and that every frame repeats.
    const auto flipHeader = [](Image& image, const Ends&) { image["-wal"][17] ^= 1; };
    const auto lose = [](Image& image, const Ends&) { image["-wal"].clear(); };
    // The count of commits is a short text: a flipped bit may make it count more than the journal holds.
    const auto flipLedger = [](Image& image, const Ends&) {
        image["-commits"][image["-commits"].find(' ') + 1] ^= 2;
    };
    const auto empty = [](Image& image, const Ends&) { image[""].clear(); };
    const auto spoil = [](Image& image, const Ends&) { spoilAPageOutsideTheJournal(image); };
    const auto spoilBoth = [&](Image& image, const Ends& ends) {
        spoil(image, ends);
        flip(image, ends);
    };
    const struct {
        const char* damage;
        std::function<void(Image&, const Ends&)> spoil;
        const char* named;
        Fault fault;
        double apples;
    } cases[] = {
        {"journal cut short", cut, "mirel.db-wal", Fault::DAMAGED, 2},
        {"bit flipped in the journal", flip, "mirel.db-wal", Fault::DAMAGED, 3},
        {"journal's header damaged", flipHeader, "mirel.db-wal", Fault::DAMAGED, 4},
        {"journal lost", lose, "mirel.db-wal", Fault::MISSING, 1},
        {"count of the journal's commits damaged", flipLedger, "mirel.db-commits", Fault::DAMAGED, 4},
        {"save emptied", empty, "mirel.db", Fault::EMPTY, 4},
        {"page of the save damaged", spoil, "mirel.db", Fault::DAMAGED, 4},
        {"page of the save and of the journal damaged", spoilBoth, "mirel.db-wal", Fault::DAMAGED, 3},
        {"index of the journal cannot be opened", [](Image&, const Ends&) {}, "mirel.db", Fault::DAMAGED, 4},
    };
    for (const auto& [damage, spoilIt, named, fault, apples] : cases) {
        SCOPED_TRACE(damage);
        shutDown();
        ASSERT_TRUE(platform::SqlConnection::removeDatabase(savePath()));
        removeCopy();
        play();
        buyApple();
        shutDown();
        ASSERT_TRUE(startExamined().whole());
        Ends ends{journalSize()};
        for (int more = 0; more < 3; ++more) {
            buyApple();
            ends.push_back(journalSize());
            ASSERT_GT(ends.back(), ends[more]) << "the purchase is a commit of the journal's";
        }
        // A kill leaves the files so, and the copy with its note as the start made them.
        Image image = saveImage();
        const std::string copy = *platform::readFile(copyPath());
        const std::string note = *platform::readFile(notePath());
        shutDown();
        ASSERT_TRUE(platform::writeFile(copyPath(), copy));
        ASSERT_TRUE(platform::writeFile(notePath(), note));

        ASSERT_EQ(image["-wal"].size(), ends.back());
        for (const std::size_t end : ends | std::views::drop(1))
            ASSERT_EQ((end - JOURNAL_HEADER_BYTES) % frameBytes(image["-wal"]), 0u) << "whole frames";
        spoilIt(image, ends);
        putBack(image);
        if (std::string_view(damage).starts_with("index")) {
            ASSERT_TRUE(platform::makeFolder(savePath() + "-shm"));
        }
        const Sqlite::Health health = startExamined();
        EXPECT_EQ(health.file, named) << health.describe();
        EXPECT_EQ(health.fault, fault) << health.describe();
        ASSERT_TRUE(health.copyMadeAt);
        EXPECT_TRUE(saveImage() == image) << "nothing changes before the player chooses";

        ASSERT_TRUE(Sqlite::instance().restoreCopy());
        shutDown();
        ASSERT_TRUE(startExamined().whole());
        EXPECT_EQ(scalar("APPLE"), apples);
        EXPECT_EQ(scalar("GOLD") + scalar("APPLE"), START_GOLD);
        EXPECT_TRUE(platform::fileExists(savePath() + ".damaged"));
    }
    EXPECT_FALSE(contains(*platform::readFile(copyPath()), "SQLite")) << "the copy is encrypted too";
}

/// A file that is there and that the system keeps from the game is a matter of permissions: the player is
/// told which, nothing is moved, dropped or written over, and once the file may be used everything in it
/// plays on.
TEST_F(SaveTest, AFileThatMayNotBeReadOrWrittenIsNamedAndKeepsEveryAnsweredCommand) {
    const WithoutFileModeOverride asAPlayer;
    const struct {
        const char* file;
        mode_t mode;
        Fault fault;
        /// Whether the save is damaged too, so that the copy is needed.
        bool damaged = false;
    } cases[] = {
        {"mirel.db", 0, Fault::UNREADABLE},
        {"mirel.db", 0444, Fault::UNWRITABLE},
        {"mirel.db-wal", 0, Fault::UNREADABLE},
        {"mirel.db-wal", 0444, Fault::UNWRITABLE},
        {"mirel.db-commits", 0, Fault::UNREADABLE},
        // Written anew in one step, as the copy and the login are, it may be read-only.
        {"mirel.db-commits", 0444, Fault::NONE},
        {"mirel-last-good.db", 0, Fault::NONE},
        {"mirel-last-good.db", 0, Fault::UNREADABLE, true},
        {"mirel-last-good.db", 0444, Fault::NONE},
        {"storage/mirel.userIdSecretPair.json", 0, Fault::UNREADABLE},
        {"storage/mirel.userIdSecretPair.json", 0444, Fault::NONE},
        {"storage/mirel.dbSalt.json", 0, Fault::UNREADABLE},
        {"storage/mirel.dbSalt.json", 0444, Fault::NONE},
    };
    double apples = 0;
    play();
    const std::string probe = tempDir() + "/data/mirel.db";
    ASSERT_EQ(chmod(probe.c_str(), 0), 0);
    const bool refused = platform::accessTo(probe) == platform::Access::FORBIDDEN;
    ASSERT_EQ(chmod(probe.c_str(), 0600), 0);
    if (!refused)
        GTEST_SKIP() << "this process reads files whatever their modes, and cannot be kept from it";

    for (const auto& [file, mode, fault, damaged] : cases) {
        SCOPED_TRACE(fmt::format("{} {:o}{}", file, mode, damaged ? " of a damaged save" : ""));
        // The purchases after the start are in the journal only, and counted in its commits.
        buyApple();
        shutDown();
        ASSERT_TRUE(startExamined().whole());
        for (int more = 0; more < 3; ++more)
            buyApple();
        apples += 4;
        Image image = saveImage();
        shutDown();
        putBack(image);
        if (damaged) {
            spoilAPageOutsideTheJournal(image);
            putBack(image);
        }
        const std::string path = tempDir() + "/data/" + file;

        launch();
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        const Sqlite::Health health = Sqlite::instance().examine();
        EXPECT_EQ(health.fault, fault) << health.describe();
        if (fault != Fault::NONE) {
            EXPECT_EQ(health.file, file);
        } else {
            send("sql.createSchema");
            enter();
            buyApple();
            ++apples;
        }
        EXPECT_EQ(loggedErrors(), Strings());
        shutDown();
        ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        if (fault != Fault::NONE) {
            EXPECT_TRUE(saveImage() == image) << "nothing is moved, dropped or written over";
        }
        if (damaged) {
            ASSERT_FALSE(startExamined().whole());
            ASSERT_TRUE(Sqlite::instance().restoreCopy());
            shutDown();
        }
        ASSERT_TRUE(startExamined().whole());
        EXPECT_EQ(scalar("APPLE"), apples);
        EXPECT_EQ(scalar("GOLD") + scalar("APPLE"), START_GOLD);
        EXPECT_EQ(loggedErrors(), Strings());
    }
}

TEST_F(SaveTest, TheCopyIsKeptFreshAsTheSaveCloses) {
    play();
    shutDown();
    ASSERT_TRUE(startExamined().whole());
    buyApple();
    buyApple();
    // Closed, the save has taken in its journal: nothing but the copy could give back these purchases.
    shutDown();
    ASSERT_FALSE(platform::fileExists(savePath() + "-wal"));
    ASSERT_TRUE(platform::writeFile(savePath(), std::string(saveBytes().size(), 'x')));
    ASSERT_FALSE(startExamined().whole());
    ASSERT_TRUE(Sqlite::instance().restoreCopy());
    shutDown();
    ASSERT_TRUE(startExamined().whole());
    EXPECT_EQ(scalar("APPLE"), 2);
}

TEST_F(SaveTest, ASaveThatIsWholeAfterAKillIsNotTakenForDamaged) {
    play();
    buyApple();
    buyApple();
    Image image = saveImage();
    shutDown();
    // The kill struck while the next purchase was being written: its frames have no commit.
    image["-wal"] += std::string(1024 + 24, 'x');
    putBack(image);
    ASSERT_TRUE(startExamined().whole());
    EXPECT_EQ(scalar("APPLE"), 2);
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
