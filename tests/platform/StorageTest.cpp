#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/LocalStorage.h"
#include "platform/Sql.h"
#include "support/FullDisk.h"
#include "support/GameTest.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>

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

} // namespace
} // namespace mirel::platform
