#pragma once

#include "base/Result.h"
#include "base/Value.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace mirel::platform {

/// The rows of a statement, each a map from column name to null, number or text.
using SqlRows = std::vector<Value>;

/// What a check of a database found wrong, and in which of its files.
struct SqlFault {
    enum class Kind {
        MISSING,
        /// There, but the system does not let this process read it: a matter of permissions, not damage.
        UNREADABLE,
        DAMAGED,
        /// Its key does not open it, or it is not a database at all: the two look alike.
        LOCKED,
    };
    Kind kind = Kind::DAMAGED;
    /// The database, its journal, or the count of the journal's commits.
    std::string path;
    /// What was found, in plain words, for a line of details.
    std::string details;
};

/// One connection to an embedded, optionally encrypted SQL database. Every call is synchronous, and a commit
/// is on the disk when it returns. Statements are compiled once per connection, so keep it open.
class SqlConnection {
public:
    SqlConnection() = default;
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    /// The 16-byte key for `open`; the same two texts always give the same key.
    static std::string generateKey(std::string_view password, std::string_view userSecret);

    /// Deletes a closed database together with its journal.
    static Result<void> removeDatabase(const std::string& path);

    /// Writes into the closed database at `databasePath` every page that the journal at `journalPath` holds
    /// soundly, up to its last sound commit, as SQLite would carry them into the file; a journal header that
    /// is damaged is read from its frames. Answers how many commits were written: none when there is no
    /// journal or nothing sound in it.
    static Result<int> replayJournal(const std::string& journalPath, const std::string& databasePath);
    /// The salts of the journal's sound frames in hex, which change each time it starts over; empty when it
    /// holds no sound frame.
    static std::string journalGenerationOf(const std::string& journalPath);

    /// Whether other connections may use the database while this one is open.
    enum class Locking { SHARED, EXCLUSIVE };

    /// Creates the file when absent. An empty key means no encryption. A wrong key fails and changes nothing.
    /// An exclusive connection holds the database's lock until it closes, and keeps the index of its journal
    /// in memory in place of a file beside it, so that it can open the database where no room is left for
    /// that file.
    Result<void> open(const std::string& path, std::string_view key = {}, Locking locking = Locking::SHARED);

    /// Opens an existing database to read it, and fails unless it is whole: its key opens it, its pages are
    /// sound, and its journal still holds every commit that was counted into it. Changes nothing of the
    /// database: a journal is read, never carried into the file. Exclusive, it checks only a database whose
    /// journal is empty.
    /// When it fails, `fault` tells what it found.
    Result<void> openToCheck(const std::string& path, std::string_view key = {},
                             Locking locking = Locking::SHARED);
    /// What the last `openToCheck` found wrong; none after one that passed.
    const std::optional<SqlFault>& fault() const { return _fault; }

    /// Copies the open database as it stands, under the same key, to `path`, which is replaced in one step.
    Result<void> backupTo(const std::string& path, std::string_view key = {});

    /// Rolls back what is not committed.
    void close();

    bool connected() const { return _database != nullptr; }
    /// The generation of the journal as its last commit here found it; empty before the first.
    const std::string& journalGeneration() const { return _journalGeneration; }
    bool inTransaction() const;

    Result<void> begin();
    Result<void> commit();
    Result<void> rollback();

    /// Runs one statement. `parameters` is null or a map such as {"@uid": 7}; it must cover every parameter
    /// of the statement. Booleans are stored as 0 and 1, NaN as NULL, lists and maps as JSON.
    Result<SqlRows> execute(const std::string& sql, const Value& parameters = {});

private:
    /// `salt`, when given, is the one that a new encrypted file begins with, in place of a random one.
    Result<void> openSalted(const std::string& path, std::string_view key, Locking locking,
                            std::string_view salt);
    Result<void> checkFiles(const std::string& path, std::string_view key, Locking locking);
    Result<void> openAndCheck(const std::string& path, std::string_view key, int flags, Locking locking);
    /// Fails with `message`, keeping the fault that it tells of.
    Failure fail(SqlFault fault, std::string message);
    Result<sqlite3_stmt*> prepare(const std::string& sql);
    void forgetStatements();
    Result<void> run(const std::string& sql);
    std::string lastError() const;
    static int onJournalCommit(void* self, sqlite3* database, const char* name, int frames);
    void countCommittedFrames(int frames);

    sqlite3* _database = nullptr;
    /// Where the commits of the journal are counted, so that a journal that lost some can be told apart
    /// from one that a kill cut short. Empty for a connection that only reads.
    std::string _ledgerPath;
    int _countedFrames = 0;
    std::string _journalGeneration;
    std::map<std::string, sqlite3_stmt*> _statements;
    /// A copy that a check works on, deleted when the connection closes.
    std::string _scratchPath;
    std::optional<SqlFault> _fault;
};

} // namespace mirel::platform
