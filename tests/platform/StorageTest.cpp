#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/LocalStorage.h"
#include "platform/Sql.h"
#include "support/FullDisk.h"
#include "support/GameTest.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <utility>

namespace mirel::platform {
namespace {

using StorageTest = GameTest;
using testing::HasSubstr;

TEST_F(StorageTest, TheDataFolderIsPrivateAndOpenInOneCopyOnly) {
    const auto path = tempDir() + "/new/mirel";
    auto first = std::make_unique<DataFolder>();
    ASSERT_TRUE(first->open(path));
    struct stat status {};
    ::stat(path.c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    DataFolder second;
    EXPECT_THAT(second.open(path).error(), HasSubstr("already running"));
    first.reset();
    EXPECT_TRUE(second.open(path));
}

/// What a test of a holder of the folder in another process gives it: the threadsafe style of death test runs
/// the test again in a new process, which finds these in its environment, the pipes' descriptors inherited.
struct HolderSetUp {
    static constexpr const char* VARIABLE = "MIREL_TEST_HOLDER";
    int waitOn[2] = {-1, -1};
    int ready[2] = {-1, -1};
    std::string folder;

    explicit HolderSetUp(const std::function<std::string()>& tempDir) {
        if (const char* inherited = std::getenv(VARIABLE)) {
            std::istringstream words(inherited);
            words >> waitOn[0] >> waitOn[1] >> ready[0] >> ready[1] >> std::ws;
            std::getline(words, folder);
            return;
        }
        if (::pipe(waitOn) != 0 || ::pipe(ready) != 0)
            throw std::runtime_error("no pipes");
        folder = tempDir() + "/mirel";
        const auto inherited = fmt::format("{} {} {} {} {}", waitOn[0], waitOn[1], ready[0], ready[1], folder);
        setenv(VARIABLE, inherited.c_str(), 1);
    }

    /// In this process once the holder has started, which waits until `waitOn` is closed here.
    void keepOnlyOurEnds() {
        unsetenv(VARIABLE);
        ::close(waitOn[0]);
        ::close(ready[1]);
    }

    /// Waits until the holder has the folder.
    bool holderIsReady() const {
        char byte;
        return ::read(ready[0], &byte, 1) == 1;
    }

    void letTheHolderEnd() {
        ::close(std::exchange(waitOn[1], -1));
    }

    ~HolderSetUp() {
        for (const int end : {waitOn[1], ready[0]})
            ::close(end);
    }
};

/// In a forked child: lets go of every pipe and socket but those kept, so that the test's runner is not kept
/// waiting for their ends, and keeps the files and folders that it inherited.
void keepOnly(std::initializer_list<int> kept) {
    for (int descriptor = 0; descriptor < 1024; ++descriptor) {
        struct stat status {};
        if (std::find(kept.begin(), kept.end(), descriptor) == kept.end() &&
            ::fstat(descriptor, &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
            ::close(descriptor);
    }
}

/// The state letter of the process, from the kernel's line about it.
char stateOf(pid_t process) {
    std::ifstream file(fmt::format("/proc/{}/stat", process));
    std::string line;
    std::getline(file, line);
    return line.size() > line.rfind(')') + 2 ? line[line.rfind(')') + 2] : '?';
}

/// Reads until the other end is closed.
void waitForTheEnd(int pipeEnd) {
    char byte;
    while (::read(pipeEnd, &byte, 1) < 0 && errno == EINTR) {
    }
}

/// Opens the folder, forks a child that lives on with the descriptors that it inherited, as a library's
/// helper may outlive the game by a moment, and is killed. The child lives until the test closes its end of
/// the pipe.
[[noreturn]] void holdForkAndDie(const HolderSetUp& setUp) {
    DataFolder dying;
    if (!dying.open(setUp.folder))
        _exit(1);
    const pid_t child = ::fork();
    if (child < 0)
        _exit(1);
    if (child == 0) {
        keepOnly({setUp.waitOn[0]});
        waitForTheEnd(setUp.waitOn[0]);
        _exit(0);
    }
    raise(SIGKILL);
    _exit(1);
}

TEST_F(StorageTest, TheDataFolderOfAKilledCopyOpensAtOnceThoughAChildThatItForkedLivesOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    HolderSetUp setUp([this] { return tempDir(); });
    EXPECT_EXIT(holdForkAndDie(setUp), testing::KilledBySignal(SIGKILL), "");
    setUp.keepOnlyOurEnds();

    DataFolder next;
    const auto opened = next.open(setUp.folder);
    EXPECT_TRUE(opened) << (opened ? "" : opened.error());
}

/// A copy that is ending holds the folder in a process of its own, whose main thread has gone first, as a
/// killed copy's does while the kernel takes the rest of it down. It ends once the test lets it, as long after
/// as a copy stuck in a disk's I/O may.
[[noreturn]] void holdWhileEnding(const HolderSetUp& setUp) {
    const pid_t child = ::fork();
    if (child != 0)
        _exit(child < 0);
    // This process has one thread, that of the fork.
    keepOnly({setUp.waitOn[0], setUp.ready[1]});
    // Outlives the main thread, whose end runs no destructors.
    static DataFolder ending;
    if (!ending.open(setUp.folder))
        _exit(1);
    std::thread([leader = ::getpid(), ready = setUp.ready[1], waitOn = setUp.waitOn[0]] {
        while (stateOf(leader) != 'Z')
            sched_yield();
        if (::write(ready, "!", 1) != 1)
            _exit(1);
        waitForTheEnd(waitOn);
        _exit(0);
    }).detach();
    ::syscall(SYS_exit, 0);
    _exit(1);
}

/// A copy that plays the folder in a process of its own until the test lets it end.
[[noreturn]] void holdWhileRunning(const HolderSetUp& setUp) {
    const pid_t child = ::fork();
    if (child != 0)
        _exit(child < 0);
    keepOnly({setUp.waitOn[0], setUp.ready[1]});
    DataFolder running;
    if (!running.open(setUp.folder) || ::write(setUp.ready[1], "!", 1) != 1)
        _exit(1);
    waitForTheEnd(setUp.waitOn[0]);
    _exit(0);
}

/// A wait whose clock moves only as it pauses, by `step` each time.
struct SteppedWait {
    std::chrono::milliseconds step;
    int pauses = 0;
    std::function<void()> onPause = [] {};

    DataFolder::LockWait wait() {
        const auto start = DataFolder::LockWait::Clock::now();
        return {.now = [this, start] { return start + pauses * step; },
                .pause =
                    [this] {
                        ++pauses;
                        onPause();
                        sched_yield();
                    }};
    }
};

TEST_F(StorageTest, ACopyStuckAsItEndsHoldsTheNextStartAWhileThenTheFolderOpensOnceItHasGone) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    HolderSetUp setUp([this] { return tempDir(); });
    EXPECT_EXIT(holdWhileEnding(setUp), testing::ExitedWithCode(0), "");
    setUp.keepOnlyOurEnds();
    ASSERT_TRUE(setUp.holderIsReady()) << "the holder did not start";

    DataFolder next;
    // A start that would wait on without end lets the holder go at last, and fails here rather than hangs.
    SteppedWait stuck{.step = std::chrono::milliseconds(100)};
    stuck.onPause = [&] {
        if (stuck.pauses > 1000)
            setUp.letTheHolderEnd();
    };
    const auto refused = next.open(setUp.folder, stuck.wait());
    ASSERT_FALSE(refused);
    EXPECT_THAT(refused.error(), HasSubstr("is already running with the data folder"));
    EXPECT_EQ(next.unusableReason(), "");
    EXPECT_EQ(stuck.pauses * stuck.step, DataFolder::LockWait{}.limit);

    // The clock stands still: the start waits for as long as the copy takes to go.
    SteppedWait ending{.step = std::chrono::milliseconds(0), .onPause = [&] { setUp.letTheHolderEnd(); }};
    const auto opened = next.open(setUp.folder, ending.wait());
    EXPECT_TRUE(opened) << (opened ? "" : opened.error());
    EXPECT_GT(ending.pauses, 0);
}

int exitCodeOf(pid_t process) {
    int status = 0;
    while (::waitpid(process, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

/// Opens the folder in a new namespace of processes, in which the holder has no number. Answers 0 when it
/// was refused at once, 1 when not, 2 when this system makes no such namespaces.
int openInAnotherNamespace(const std::string& folder) {
    const pid_t child = ::fork();
    if (child != 0)
        return child < 0 ? 1 : exitCodeOf(child);
    // This process has one thread, as a new namespace of users asks.
    if (::unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0)
        _exit(2);
    const pid_t first = ::fork();
    if (first != 0)
        _exit(first < 0 ? 1 : exitCodeOf(first));
    DataFolder opener;
    SteppedWait steps{.step = std::chrono::milliseconds(100)};
    const auto refused = opener.open(folder, steps.wait());
    _exit(!refused && refused.error().find("already running") != std::string::npos && steps.pauses == 0 ? 0 : 1);
}

TEST_F(StorageTest, ACopyThatRunsOrThatThisSystemCannotSeeIsRefusedAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    HolderSetUp setUp([this] { return tempDir(); });
    EXPECT_EXIT(holdWhileRunning(setUp), testing::ExitedWithCode(0), "");
    setUp.keepOnlyOurEnds();
    ASSERT_TRUE(setUp.holderIsReady()) << "the holder did not start";

    // Where no process is listed, the holder is one that runs elsewhere, as on a disk that machines share.
    const std::string noProcesses = tempDir() + "/none";
    std::filesystem::create_directories(noProcesses);
    for (const std::string& processes : {std::string("/proc"), noProcesses}) {
        SCOPED_TRACE(processes);
        DataFolder next;
        SteppedWait steps{.step = std::chrono::milliseconds(100)};
        auto wait = steps.wait();
        wait.processes = processes;
        const auto refused = next.open(setUp.folder, wait);
        ASSERT_FALSE(refused);
        EXPECT_THAT(refused.error(), HasSubstr("is already running with the data folder"));
        EXPECT_EQ(steps.pauses, 0);
    }

    const int code = openInAnotherNamespace(setUp.folder);
    if (code == 2)
        GTEST_SKIP() << "this system makes no namespaces of processes";
    EXPECT_EQ(code, 0) << "a holder without a number here was not refused at once";
}

TEST_F(StorageTest, OpeningTheDataFolderRemovesDraftsThatAKilledCopyLeft) {
    const auto path = tempDir() + "/drafts";
    ASSERT_TRUE(writeFile(path + "/save.db", "kept"));
    const std::string left = path + "/cache/assets/.draft-AbC123";
    const std::string writing = path + "/standin/.draft-XyZ789";
    ASSERT_TRUE(writeFile(left, "cut short"));
    ASSERT_TRUE(writeFile(writing, "being written"));
    std::filesystem::last_write_time(left, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));

    DataFolder folder;
    ASSERT_TRUE(folder.open(path));
    EXPECT_FALSE(fileExists(left));
    EXPECT_TRUE(fileExists(writing)) << "a draft of the last minute may still be written";
    EXPECT_EQ(*readFile(path + "/save.db"), "kept");
}

TEST_F(StorageTest, LocalStorageTellsAbsentFromDamaged) {
    EXPECT_TRUE(LocalStorage::read("../pair")->isNull());
    ASSERT_TRUE(LocalStorage::write("../pair", json(R"({"secret": "s3cret"})")));
    EXPECT_EQ((*LocalStorage::read("../pair"))["secret"], "s3cret");

    const auto files = listFiles(DataFolder::instance().path("storage"));
    ASSERT_EQ(files.size(), 1u);
    ASSERT_TRUE(writeFile(DataFolder::instance().path("storage/" + files[0]), R"({"secret": "s3cret)"));
    const auto damaged = LocalStorage::read("../pair");
    EXPECT_FALSE(damaged);
    EXPECT_THAT(damaged.error(), testing::Not(HasSubstr("s3cret")));
}

TEST_F(StorageTest, OnlyPathsThatStayInsideAreSafe) {
    for (const char* path : {"a", "a/b.c", "a/..b"})
        EXPECT_TRUE(isSafeRelativePath(path)) << path;
    for (const char* path : {"", "/a", "..", "a/../../b", "a//b", "a/", "a\\b", "a\nb"})
        EXPECT_FALSE(isSafeRelativePath(path)) << path;
}

TEST_F(StorageTest, SqlKeepsKindsAndRollsBack) {
    SqlConnection sql;
    ASSERT_TRUE(sql.open(tempDir() + "/a.db"));
    *sql.execute("CREATE TABLE t (name TEXT PRIMARY KEY, amount REAL, note TEXT)");
    const std::string insert = "INSERT INTO t VALUES (@name, @amount, @note)";
    *sql.execute(insert, json(R"({"@name": 7, "@amount": 1700000000000.5, "@note": null})"));
    *sql.execute(insert, json(R"({"@name": "x'); DROP TABLE t; --", "@amount": true, "@note": ""})"));

    EXPECT_THAT(sql.execute(insert, json(R"({"@name": 8})")).error(), HasSubstr("@amount"));
    EXPECT_FALSE(sql.execute(insert, json(R"({"@name": 7, "@amount": 0, "@note": 0})")));
    EXPECT_FALSE(sql.execute("SELECT 1; DROP TABLE t"));

    ASSERT_TRUE(sql.begin());
    *sql.execute("DELETE FROM t");
    EXPECT_TRUE(sql.inTransaction());
    ASSERT_TRUE(sql.rollback());
    EXPECT_EQ(Value(*sql.execute("SELECT * FROM t")),
              json(R"([{"name": "7", "amount": 1700000000000.5, "note": null},
                       {"name": "x'); DROP TABLE t; --", "amount": 1, "note": ""}])"));
}

TEST_F(StorageTest, AnEncryptedDatabaseOpensWithItsKeyAlone) {
    const auto file = tempDir() + "/a.db";
    const auto key = SqlConnection::generateKey("salt", "secret");
    SqlConnection sql;
    ASSERT_TRUE(sql.open(file, key));
    *sql.execute("CREATE TABLE t AS SELECT 'treasure' AS word");
    for (const auto& name : listFiles(tempDir()))
        EXPECT_THAT(*readFile(tempDir() + "/" + name), testing::Not(HasSubstr("treasure"))) << name;

    EXPECT_FALSE(sql.open(file));
    EXPECT_FALSE(sql.open(file, SqlConnection::generateKey("salt", "other")));
    ASSERT_TRUE(sql.open(file, key));
    EXPECT_EQ(sql.execute("SELECT word FROM t")->at(0)["word"], "treasure");
}

TEST_F(StorageTest, OnAFullDiskAnExclusiveConnectionStillChecksAndReadsTheDatabase) {
    const auto file = tempDir() + "/a.db";
    const auto key = SqlConnection::generateKey("salt", "secret");
    SqlConnection sql;
    ASSERT_TRUE(sql.open(file, key));
    *sql.execute("CREATE TABLE t AS SELECT 1 AS n");
    sql.close();
    const auto before = *readFile(file);

    {
        const FullDisk full;
        EXPECT_FALSE(sql.open(file, key));
        EXPECT_FALSE(SqlConnection().openToCheck(file, key));
        EXPECT_TRUE(SqlConnection().openToCheck(file, key, SqlConnection::Locking::EXCLUSIVE));
        EXPECT_EQ(*readFile(file), before);
        ASSERT_TRUE(sql.open(file, key, SqlConnection::Locking::EXCLUSIVE));
        EXPECT_EQ(sql.execute("SELECT n FROM t")->at(0)["n"], 1);
        EXPECT_FALSE(sql.execute("INSERT INTO t SELECT n + 1 FROM t"));
    }
    // The same connection writes once there is room.
    ASSERT_TRUE(sql.execute("INSERT INTO t SELECT n + 1 FROM t"));
    sql.close();
    ASSERT_TRUE(sql.open(file, key));
    EXPECT_EQ(sql.execute("SELECT count(*) AS rows FROM t")->at(0)["rows"], 2);

    // A journal that holds commits would be carried into the file by a connection that may write.
    SqlConnection open;
    ASSERT_TRUE(open.open(file, key));
    *open.execute("INSERT INTO t VALUES (3)");
    EXPECT_FALSE(SqlConnection().openToCheck(file, key, SqlConnection::Locking::EXCLUSIVE));
}

/// Copying the files of an open database shows what a crash would leave.
TEST_F(StorageTest, ACrashKeepsCommitsOnlyEvenIfAWrongKeyIsTriedFirst) {
    const auto key = SqlConnection::generateKey("salt", "secret");
    SqlConnection sql;
    ASSERT_TRUE(sql.open(tempDir() + "/a.db", key));
    *sql.execute("CREATE TABLE t AS SELECT 1 AS n");
    ASSERT_TRUE(sql.begin());
    *sql.execute("UPDATE t SET n = 2");
    for (const auto& name : listFiles(tempDir()))
        ASSERT_TRUE(writeFile(tempDir() + "/crash/" + name, *readFile(tempDir() + "/" + name)));

    EXPECT_FALSE(sql.open(tempDir() + "/crash/a.db", SqlConnection::generateKey("salt", "other")));
    ASSERT_TRUE(sql.open(tempDir() + "/crash/a.db", key));
    EXPECT_EQ(sql.execute("SELECT n FROM t")->at(0)["n"], 1);
}

/// A kill in the first moments of a new save, before its journal turns to WAL, leaves a hot rollback journal.
TEST_F(StorageTest, ACheckTakesBackAHotJournalOnACopyAndLeavesTheSaveAsItIs) {
    const auto key = SqlConnection::generateKey("salt", "secret");
    SqlConnection sql;
    ASSERT_TRUE(sql.open(tempDir() + "/a.db", key));
    *sql.execute("PRAGMA journal_mode = DELETE");
    *sql.execute("CREATE TABLE t AS SELECT 1 AS n");
    ASSERT_TRUE(sql.begin());
    *sql.execute("UPDATE t SET n = 2");
    *sql.execute("CREATE TABLE u AS SELECT zeroblob(100000) AS b");
    const std::string crash = tempDir() + "/crash/a.db";
    for (const char* suffix : {"", "-journal"})
        ASSERT_TRUE(writeFile(crash + suffix, *readFile(tempDir() + "/a.db" + suffix)));
    const auto before = *readFile(crash + "-journal");
    ASSERT_FALSE(before.empty());

    SqlConnection check;
    ASSERT_TRUE(check.openToCheck(crash, key));
    EXPECT_EQ(check.execute("SELECT n FROM t")->at(0)["n"], 1);
    check.close();
    EXPECT_EQ(*readFile(crash + "-journal"), before) << "the check takes nothing back in the save itself";
    EXPECT_EQ(listFiles(tempDir() + "/crash").size(), 2u) << "and leaves no copy behind";

    EXPECT_FALSE(check.openToCheck(crash, SqlConnection::generateKey("salt", "other")));
    ASSERT_TRUE(sql.open(crash, key));
    EXPECT_EQ(sql.execute("SELECT n FROM t")->at(0)["n"], 1);
}

/// The count of a journal's commits tells a journal that lost commits from a count whose bytes changed, and a
/// count written before it carried its sum is still read.
TEST_F(StorageTest, TheCountOfCommitsNamesTheFileThatIsDamaged) {
    const auto file = tempDir() + "/a.db";
    {
        SqlConnection sql;
        ASSERT_TRUE(sql.open(file));
        *sql.execute("CREATE TABLE t (n)");
        for (int n = 0; n < 3; ++n)
            *sql.execute("INSERT INTO t VALUES (1)");
        const std::string kept = *readFile(file + "-commits");
        for (const char* suffix : {"", "-wal", "-commits"})
            ASSERT_TRUE(writeFile(tempDir() + "/crash/a.db" + suffix, *readFile(file + suffix)));
        ASSERT_EQ(split(kept, " ").size(), 3u) << kept;
    }
    const std::string crash = tempDir() + "/crash/a.db";
    const auto words = split(*readFile(crash + "-commits"), " ");
    const int frames = toInt(words[1]);
    const struct {
        std::string count;
        std::optional<SqlFault::Kind> fault;
        const char* file;
    } cases[] = {
        {words[0] + " " + words[1] + " " + words[2], std::nullopt, ""},
        {words[0] + " " + words[1], std::nullopt, ""},
        {"", std::nullopt, ""},
        {words[0] + " " + toText(frames + 5), SqlFault::Kind::DAMAGED, "-wal"},
        {words[0] + " " + toText(frames + 5) + " " + words[2], SqlFault::Kind::DAMAGED, "-commits"},
        {words[0] + " " + words[1] + "x " + words[2], SqlFault::Kind::DAMAGED, "-commits"},
    };
    for (const auto& [count, fault, named] : cases) {
        SCOPED_TRACE(count);
        ASSERT_TRUE(writeFile(crash + "-commits", count));
        SqlConnection check;
        EXPECT_EQ(bool(check.openToCheck(crash)), !fault);
        ASSERT_EQ(check.fault().has_value(), fault.has_value());
        if (fault) {
            EXPECT_EQ(check.fault()->kind, *fault);
            EXPECT_EQ(check.fault()->path, crash + named);
        }
    }
}

} // namespace
} // namespace mirel::platform
