#include "platform/Sql.h"

#include "platform/Codecs.h"
#include "platform/Files.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace mirel::platform {
namespace {

constexpr std::size_t KEY_BYTES = 16;
/// What an encrypted file begins with, in the clear, and what the keys of its pages' seals are made from.
constexpr std::size_t SALT_BYTES = 16;
constexpr std::size_t MAX_COMPILED_STATEMENTS = 256;
constexpr double LARGEST_EXACT_INTEGER = 9007199254740992.0;

constexpr const char* JOURNAL_SUFFIX = "-wal";
constexpr const char* LEDGER_SUFFIX = "-commits";
/// The journal of rollback mode, which a database uses only until it first turns to WAL.
constexpr const char* ROLLBACK_SUFFIX = "-journal";
constexpr const char* CHECKING_SUFFIX = ".checking";
/// The journal is carried into the file once it holds this many pages, as SQLite does by itself.
constexpr int CHECKPOINT_FRAMES = 1000;
constexpr std::size_t JOURNAL_HEADER_BYTES = 32;
constexpr std::size_t FRAME_HEADER_BYTES = 24;

std::uint32_t bigEndianWord(const unsigned char* bytes) {
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 |
           bytes[3];
}

std::uint32_t littleEndianWord(const unsigned char* bytes) {
    return std::uint32_t(bytes[3]) << 24 | std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[1]) << 8 |
           bytes[0];
}

/// The running sum that the write-ahead journal keeps over its header and each of its frames.
struct JournalChecksum {
    bool bigEndian = true;
    std::uint32_t first = 0;
    std::uint32_t second = 0;

    void add(const unsigned char* bytes, std::size_t count) {
        for (std::size_t at = 0; at + 8 <= count; at += 8) {
            first += word(bytes + at) + second;
            second += word(bytes + at + 4) + first;
        }
    }
    bool matches(const unsigned char* stored) const {
        return first == bigEndianWord(stored) && second == bigEndianWord(stored + 4);
    }
    std::uint32_t word(const unsigned char* bytes) const {
        return bigEndian ? bigEndianWord(bytes) : littleEndianWord(bytes);
    }
};

/// What the journal beside a database holds, read as SQLite reads it when it opens the database.
struct JournalState {
    bool whole = false;     ///< its header is sound
    std::string generation; ///< the salts of its header in hex, which change each time it starts over
    int committedFrames = 0;
};

std::optional<JournalState> readJournal(const std::string& path) {
    const auto read = readFile(path);
    if (!read)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(read->data());
    const std::size_t size = read->size();
    JournalState state;
    if (size < JOURNAL_HEADER_BYTES)
        return state;
    const std::uint32_t magic = bigEndianWord(bytes);
    const std::uint32_t pageBytes = bigEndianWord(bytes + 8);
    JournalChecksum sum{.bigEndian = (magic & 1) != 0};
    sum.add(bytes, JOURNAL_HEADER_BYTES - 8);
    if ((magic & ~1u) != 0x377f0682 || pageBytes < 512 || pageBytes > 65536 || !sum.matches(bytes + 24))
        return state;

    state.whole = true;
    const std::string salts = read->substr(16, 8);
    state.generation = toHex(salts);
    int frame = 0;
    for (std::size_t at = JOURNAL_HEADER_BYTES; at + FRAME_HEADER_BYTES + pageBytes <= size;
         at += FRAME_HEADER_BYTES + pageBytes) {
        const unsigned char* header = bytes + at;
        if (read->compare(at + 8, 8, salts) != 0)
            break;
        sum.add(header, 8);
        sum.add(header + FRAME_HEADER_BYTES, pageBytes);
        if (!sum.matches(header + 16))
            break;
        ++frame;
        if (bigEndianWord(header + 4) != 0)
            state.committedFrames = frame;
    }
    return state;
}

/// The frames of a journal that are sound, up to the last commit among them.
struct SoundFrames {
    std::size_t pageBytes = 0;
    std::string generation;
    std::vector<std::size_t> offsets;
    /// The size of the database, in pages, after the last commit.
    std::uint32_t pagesAtCommit = 0;
    int commits = 0;
};

/// Walks the frames as SQLite does. A frame's sum goes on from the sum kept in the frame before it, so
/// `first`/`second` start from the header's stored sum, and the salts are those that each frame repeats.
SoundFrames walkFrames(const std::string& bytes, JournalChecksum sum, std::size_t pageBytes,
                       const std::string& salts) {
    SoundFrames sound{.pageBytes = pageBytes, .generation = toHex(salts)};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t pending = 0;
    for (std::size_t at = JOURNAL_HEADER_BYTES; at + FRAME_HEADER_BYTES + pageBytes <= bytes.size();
         at += FRAME_HEADER_BYTES + pageBytes) {
        const unsigned char* header = data + at;
        if (bytes.compare(at + 8, 8, salts) != 0 || bigEndianWord(header) == 0)
            break;
        sum.add(header, 8);
        sum.add(header + FRAME_HEADER_BYTES, pageBytes);
        if (!sum.matches(header + 16))
            break;
        sound.offsets.push_back(at);
        ++pending;
        if (const std::uint32_t pages = bigEndianWord(header + 4); pages != 0) {
            sound.pagesAtCommit = pages;
            ++sound.commits;
            pending = 0;
        }
    }
    sound.offsets.resize(sound.offsets.size() - pending);
    return sound;
}

/// The sound frames of a journal. A header whose own sum fails, SQLite takes for an empty journal; its frames
/// are still read here when one order of the sums and one page size make the first frame sound, with the
/// salts that the frames repeat and the sum that the header keeps after its damaged bytes.
SoundFrames soundFrames(const std::string& bytes) {
    if (bytes.size() < JOURNAL_HEADER_BYTES)
        return {};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::uint32_t magic = bigEndianWord(data);
    const std::uint32_t pageBytes = bigEndianWord(data + 8);
    const auto validSize = [](std::uint32_t size) {
        return size >= 512 && size <= 65536 && !(size & (size - 1));
    };
    JournalChecksum sum{.bigEndian = (magic & 1) != 0};
    sum.add(data, JOURNAL_HEADER_BYTES - 8);
    if ((magic & ~1u) == 0x377f0682 && validSize(pageBytes) && sum.matches(data + 24))
        return walkFrames(bytes, sum, pageBytes, bytes.substr(16, 8));

    const std::string salts = bytes.substr(std::min(bytes.size(), JOURNAL_HEADER_BYTES + 8), 8);
    SoundFrames best;
    for (const bool bigEndian : {true, false}) {
        for (std::uint32_t size = 512; size <= 65536; size *= 2) {
            JournalChecksum kept{.bigEndian = bigEndian,
                                 .first = bigEndianWord(data + 24),
                                 .second = bigEndianWord(data + 28)};
            SoundFrames found = walkFrames(bytes, kept, size, salts);
            if (found.commits > best.commits)
                best = std::move(found);
        }
    }
    return best;
}

/// The ledger: the journal's generation, how many of its frames were committed, and a sum over the two, so
/// that a ledger whose bytes changed is told apart from a journal that lost commits. Ledgers written before
/// the sum was kept have two words.
struct Ledger {
    std::string generation;
    int frames = 0;
};

/// Stands for the generation of a journal that could not be read when the ledger was written.
constexpr const char* UNKNOWN_GENERATION = "-";

std::string ledgerSum(std::string_view generation, int frames) {
    return toHex(sha256(fmt::format("{} {}", generation, frames))).substr(0, 8);
}

std::string ledgerText(const std::string& generation, int frames) {
    const std::string& named = generation.empty() ? std::string(UNKNOWN_GENERATION) : generation;
    return fmt::format("{} {} {}", named, frames, ledgerSum(named, frames));
}

bool allOf(std::string_view text, std::string_view characters) {
    return !text.empty() && text.find_first_not_of(characters) == std::string_view::npos;
}

/// None when the ledger is damaged; no ledger, or an empty one, counts nothing.
std::optional<Ledger> parseLedger(const std::string& text) {
    const std::string kept(trimmed(text));
    if (kept.empty())
        return Ledger{};
    const auto words = split(kept, " ");
    // An older writer left out an unknown generation.
    if (words.size() == 1 && allOf(words[0], "0123456789"))
        return Ledger{"", toInt(words[0])};
    const bool known =
        words.size() >= 2 && (words[0] == UNKNOWN_GENERATION || allOf(words[0], "0123456789abcdef"));
    if (!known || !allOf(words[1], "0123456789") || words.size() > 3 ||
        (words.size() == 3 && words[2] != ledgerSum(words[0], toInt(words[1]))))
        return std::nullopt;
    return Ledger{words[0] == UNKNOWN_GENERATION ? "" : words[0], toInt(words[1])};
}

/// Set before the first read, an exclusive lock keeps the index of the journal in memory, and never makes it
/// as a file.
std::string lockingSetUp(SqlConnection::Locking locking) {
    return locking == SqlConnection::Locking::EXCLUSIVE ? "PRAGMA locking_mode = EXCLUSIVE;" : "";
}

/// What is wrong when the journal has lost commits that the ledger counted, or when the ledger itself is
/// damaged. A journal with frames beyond its last commit is one that a kill cut short, which loses nothing
/// that was answered.
std::optional<SqlFault> journalFault(const std::string& path) {
    const std::string ledgerPath = path + LEDGER_SUFFIX;
    const auto text = readFile(ledgerPath);
    if (!text)
        return std::nullopt;
    const auto ledger = parseLedger(*text);
    if (!ledger)
        return SqlFault{SqlFault::Kind::DAMAGED, ledgerPath, "the count of the journal's commits is damaged"};
    if (ledger->frames == 0)
        return std::nullopt;
    const std::string journalPath = path + JOURNAL_SUFFIX;
    const auto journal = readJournal(journalPath);
    if (!journal)
        return SqlFault{SqlFault::Kind::MISSING, journalPath, "missing"};
    if (!journal->whole)
        return SqlFault{SqlFault::Kind::DAMAGED, journalPath, "its header is damaged"};
    // A journal that started over did so after all it held had reached the file.
    if (journal->generation == ledger->generation && journal->committedFrames < ledger->frames)
        return SqlFault{SqlFault::Kind::DAMAGED, journalPath,
                        fmt::format("{} of its {} pages cannot be read",
                                    ledger->frames - journal->committedFrames, ledger->frames)};
    return std::nullopt;
}

/// The files of a database that a check reads, or that SQLite would.
constexpr const char* CHECKED_SUFFIXES[] = {"", JOURNAL_SUFFIX, LEDGER_SUFFIX, "-shm", ROLLBACK_SUFFIX};

/// The fault of a database that SQLite would not open or check, from its code.
SqlFault faultOfCode(int code, const std::string& path, const std::string& words) {
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return {SqlFault::Kind::LOCKED, path, "it cannot be unlocked, or it is not a save"};
    case SQLITE_CORRUPT:
        return {SqlFault::Kind::DAMAGED, path, "some of its pages cannot be read"};
    case SQLITE_CANTOPEN:
        return {SqlFault::Kind::DAMAGED, path, "it cannot be opened"};
    default:
        return {SqlFault::Kind::DAMAGED, path, words};
    }
}

int bindValue(sqlite3_stmt* statement, int index, const Value& value) {
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    if (value.isNumber() || value.isBool()) {
        // Bound as a real, a whole number would turn into "7.0" in a text column.
        const double number = value.toNumber();
        const bool whole = std::abs(number) <= LARGEST_EXACT_INTEGER && number == std::trunc(number);
        return whole ? sqlite3_bind_int64(statement, index, toInt64(number))
                     : sqlite3_bind_double(statement, index, number);
    }
    const auto text = value.isText() ? value.text() : toJson(value);
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

Result<void> bindAll(sqlite3_stmt* statement, const Value& parameters) {
    for (int index = 1; index <= sqlite3_bind_parameter_count(statement); ++index) {
        const char* name = sqlite3_bind_parameter_name(statement, index);
        const Value* value = name ? parameters.find(name) : nullptr;
        if (!value)
            return Failure{fmt::format("no value for the parameter {}", name ? name : "?")};
        if (const int status = bindValue(statement, index, *value); status != SQLITE_OK)
            return Failure{sqlite3_errstr(status)};
    }
    return {};
}

Value readCell(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    default:
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return std::string_view(bytes, sqlite3_column_bytes(statement, column));
    }
}

Value readRow(sqlite3_stmt* statement) {
    Value row = Value::map();
    for (int column = 0; column < sqlite3_column_count(statement); ++column)
        row.set(sqlite3_column_name(statement, column), readCell(statement, column));
    return row;
}

} // namespace

Result<int> SqlConnection::replayJournal(const std::string& journalPath, const std::string& databasePath) {
    const auto journal = readFile(journalPath);
    if (!journal)
        return 0;
    const SoundFrames frames = soundFrames(*journal);
    if (frames.commits == 0)
        return 0;
    auto database = readFile(databasePath);
    if (!database)
        return database.failure();
    for (const std::size_t at : frames.offsets) {
        const auto* header = reinterpret_cast<const unsigned char*>(journal->data() + at);
        const std::size_t offset = (bigEndianWord(header) - 1) * frames.pageBytes;
        if (database->size() < offset + frames.pageBytes)
            database->resize(offset + frames.pageBytes);
        database->replace(offset, frames.pageBytes, *journal, at + FRAME_HEADER_BYTES, frames.pageBytes);
    }
    database->resize(std::size_t(frames.pagesAtCommit) * frames.pageBytes);
    if (auto written = writeFile(databasePath, *database, Durability::DISPOSABLE); !written)
        return written.failure();
    return frames.commits;
}

std::string SqlConnection::journalGenerationOf(const std::string& journalPath) {
    const auto journal = readFile(journalPath);
    return journal ? soundFrames(*journal).generation : "";
}

SqlConnection::~SqlConnection() {
    close();
}

std::string SqlConnection::generateKey(std::string_view password, std::string_view userSecret) {
    return hmacSha256(password, userSecret).substr(0, KEY_BYTES);
}

Result<void> SqlConnection::removeDatabase(const std::string& path) {
    for (const char* suffix : {JOURNAL_SUFFIX, "-shm", ROLLBACK_SUFFIX, LEDGER_SUFFIX, ""}) {
        if (auto removed = removePath(path + suffix); !removed)
            return removed;
    }
    return {};
}

Result<void> SqlConnection::open(const std::string& path, std::string_view key, Locking locking) {
    return openSalted(path, key, locking, {});
}

Result<void> SqlConnection::openSalted(const std::string& path, std::string_view key, Locking locking,
                                       std::string_view salt) {
    close();
    // The key is random already. Handing it over raw, at the cipher's width, spares 50 ms of stretching.
    const auto unlock =
        key.empty() ? "" : fmt::format("PRAGMA key = \"x'{}{}'\";", toHex(sha256(key)), toHex(salt));
    const auto setUp = unlock + lockingSetUp(locking) +
                       "SELECT count(*) FROM sqlite_master;"
                       "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;";

    if (sqlite3_open_v2(path.c_str(), &_database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(_database, setUp.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        Failure failure{fmt::format("cannot open {}: {}", path, lastError())};
        close();
        return failure;
    }
    _ledgerPath = path + LEDGER_SUFFIX;
    _countedFrames = -1;
    sqlite3_wal_hook(_database, &SqlConnection::onJournalCommit, this);
    return {};
}

Result<void> SqlConnection::openToCheck(const std::string& path, std::string_view key, Locking locking) {
    close();
    _fault.reset();
    return checkFiles(path, key, locking);
}

Failure SqlConnection::fail(SqlFault fault, std::string message) {
    _fault = std::move(fault);
    return Failure{std::move(message)};
}

Result<void> SqlConnection::checkFiles(const std::string& path, std::string_view key, Locking locking) {
    // A file that is there and that the system keeps from this process is no sign of damage: reading around
    // it would take a whole save for a damaged one.
    for (const char* suffix : CHECKED_SUFFIXES) {
        if (accessTo(path + suffix) == Access::FORBIDDEN)
            return fail({SqlFault::Kind::UNREADABLE, path + suffix, "permission denied"},
                        fmt::format("{}{} cannot be read: permission denied", path, suffix));
    }
    if (!fileExists(path)) {
        if (fileInfo(path))
            return fail({SqlFault::Kind::DAMAGED, path, "it is not a file"},
                        fmt::format("{} is not a file", path));
        return fail({SqlFault::Kind::MISSING, path, "missing"}, fmt::format("{} is missing", path));
    }
    if (auto journal = journalFault(path)) {
        std::string message =
            fmt::format("{} is {}: {}", journal->path,
                        journal->kind == SqlFault::Kind::MISSING ? "missing" : "damaged", journal->details);
        return fail(*std::move(journal), std::move(message));
    }

    // A kill while a new save was first written leaves a hot rollback journal, which only a writer may take
    // back. The real open will take it back; check a copy that has done so, and leave the save as it is.
    if (const auto hot = fileInfo(path + ROLLBACK_SUFFIX); hot && hot->size > 0) {
        const std::string scratch = path + CHECKING_SUFFIX;
        (void)removeDatabase(scratch);
        for (const char* suffix : {"", ROLLBACK_SUFFIX}) {
            const auto bytes = readFile(path + suffix);
            if (!bytes)
                return fail({SqlFault::Kind::DAMAGED, path + suffix, "it cannot be read"}, bytes.error());
            if (auto written = writeFile(scratch + suffix, *bytes, Durability::DISPOSABLE); !written)
                return written;
        }
        _scratchPath = scratch;
        if (auto checked = openAndCheck(scratch, key, SQLITE_OPEN_READWRITE, Locking::SHARED); !checked) {
            if (_fault)
                _fault->path = path;
            return Failure{fmt::format("{} is damaged: {}", path, checked.error())};
        }
        return {};
    }
    // An exclusive lock needs a connection that may write, and one that may write carries the journal into
    // the file when it closes: it checks only a save whose journal holds nothing to carry.
    if (locking == Locking::EXCLUSIVE) {
        if (const auto journal = fileInfo(path + JOURNAL_SUFFIX); journal && journal->size > 0)
            return Failure{
                fmt::format("{} cannot be checked without room for the index of its journal", path)};
        return openAndCheck(path, key, SQLITE_OPEN_READWRITE, locking);
    }
    // A connection that only reads never carries the journal into the file, not even when it closes.
    return openAndCheck(path, key, SQLITE_OPEN_READONLY, locking);
}

Result<void> SqlConnection::openAndCheck(const std::string& path, std::string_view key, int flags,
                                         Locking locking) {
    const auto unlock = key.empty() ? "" : fmt::format("PRAGMA key = \"x'{}'\";", toHex(sha256(key)));
    const auto setUp = unlock + lockingSetUp(locking) + "SELECT count(*) FROM sqlite_master;";
    if (sqlite3_open_v2(path.c_str(), &_database, flags, nullptr) != SQLITE_OK ||
        sqlite3_exec(_database, setUp.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        SqlFault fault = faultOfCode(sqlite3_extended_errcode(_database), path, lastError());
        Failure failure = fail(std::move(fault), fmt::format("cannot open {}: {}", path, lastError()));
        close();
        return failure;
    }
    // One row of one column, whose name has changed between versions, when all is well.
    const auto checked = execute("PRAGMA quick_check");
    const bool sound = checked && checked->size() == 1 && toJson(checked->front()).ends_with(":\"ok\"}");
    if (!sound) {
        Failure failure =
            fail({SqlFault::Kind::DAMAGED, path, "some of its pages cannot be read"},
                 fmt::format("{} is damaged: {}", path,
                             checked ? checked->empty() ? "" : toJson(checked->front()) : checked.error()));
        close();
        return failure;
    }
    return {};
}

Result<void> SqlConnection::backupTo(const std::string& path, std::string_view key) {
    if (!_database)
        return Failure{"the database is not open"};
    const std::string draft = path + ".draft";
    (void)removeDatabase(draft);

    // Under the salt that the database's file begins with, the pages of the copy and those of the database's
    // journal are sealed alike, so that the journal can be laid on the copy.
    std::string salt;
    if (!key.empty()) {
        salt = readFile(sqlite3_db_filename(_database, "main")).valueOr("").substr(0, SALT_BYTES);
        if (salt.size() < SALT_BYTES)
            salt.clear();
    }
    SqlConnection copy;
    if (const auto opened = copy.openSalted(draft, key, Locking::SHARED, salt); !opened)
        return opened;
    sqlite3_backup* backup = sqlite3_backup_init(copy._database, "main", _database, "main");
    const int stepped = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
    const std::string error = copy.lastError();
    sqlite3_backup_finish(backup);
    // A copy that is only read needs no journal beside it.
    (void)copy.run("PRAGMA journal_mode = DELETE");
    copy.close();
    if (stepped != SQLITE_DONE) {
        (void)removeDatabase(draft);
        return Failure{fmt::format("cannot copy the database to {}: {}", path, error)};
    }
    (void)removePath(path + JOURNAL_SUFFIX);
    (void)removePath(path + LEDGER_SUFFIX);
    auto moved = movePath(draft, path);
    (void)removeDatabase(draft);
    return moved;
}

void SqlConnection::close() {
    if (_database && !_ledgerPath.empty()) {
        // Closing carries the journal into the file and deletes it. Were the count kept, a kill just after
        // would look like a journal lost.
        (void)writeFile(_ledgerPath, "", Durability::DISPOSABLE);
    }
    _ledgerPath.clear();
    forgetStatements();
    sqlite3_close(_database);
    _database = nullptr;
    if (!_scratchPath.empty())
        (void)removeDatabase(std::exchange(_scratchPath, {}));
}

int SqlConnection::onJournalCommit(void* self, sqlite3* database, const char* name, int frames) {
    static_cast<SqlConnection*>(self)->countCommittedFrames(frames);
    if (frames >= CHECKPOINT_FRAMES)
        sqlite3_wal_checkpoint(database, name);
    return SQLITE_OK;
}

void SqlConnection::countCommittedFrames(int frames) {
    // The count may fall behind the journal after a crash of the system, never run ahead of it: the commit
    // is on the disk before it is counted.
    const std::string journalPath = std::string(sqlite3_db_filename(_database, "main")) + JOURNAL_SUFFIX;
    if (frames < _countedFrames || _countedFrames < 0) {
        const auto journal = readJournal(journalPath);
        _journalGeneration = journal ? journal->generation : "";
    }
    _countedFrames = frames;
    (void)writeFile(_ledgerPath, ledgerText(_journalGeneration, frames), Durability::DISPOSABLE);
}

bool SqlConnection::inTransaction() const {
    return _database && !sqlite3_get_autocommit(_database);
}

Result<void> SqlConnection::begin() {
    return run("BEGIN");
}

Result<void> SqlConnection::commit() {
    return run("COMMIT");
}

Result<void> SqlConnection::rollback() {
    return run("ROLLBACK");
}

Result<SqlRows> SqlConnection::execute(const std::string& sql, const Value& parameters) {
    const auto prepared = prepare(sql);
    if (!prepared)
        return prepared.failure();
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_reset)> statement(*prepared, sqlite3_reset);
    if (const auto bound = bindAll(statement.get(), parameters); !bound)
        return bound.failure();

    SqlRows rows;
    int status = SQLITE_OK;
    while ((status = sqlite3_step(statement.get())) == SQLITE_ROW)
        rows.push_back(readRow(statement.get()));
    if (status != SQLITE_DONE)
        return Failure{lastError()};
    return rows;
}

Result<sqlite3_stmt*> SqlConnection::prepare(const std::string& sql) {
    if (!_database)
        return Failure{"the database is not open"};
    if (const auto known = _statements.find(sql); known != _statements.end())
        return known->second;

    sqlite3_stmt* statement = nullptr;
    const char* rest = nullptr;
    if (sqlite3_prepare_v2(_database, sql.c_str(), -1, &statement, &rest) != SQLITE_OK)
        return Failure{lastError()};
    if (!statement || !trimmed(rest).empty()) {
        sqlite3_finalize(statement);
        return Failure{"the text must hold exactly one statement"};
    }
    if (_statements.size() >= MAX_COMPILED_STATEMENTS)
        forgetStatements();
    return _statements[sql] = statement;
}

void SqlConnection::forgetStatements() {
    for (const auto& [sql, statement] : _statements)
        sqlite3_finalize(statement);
    _statements.clear();
}

Result<void> SqlConnection::run(const std::string& sql) {
    if (const auto rows = execute(sql); !rows)
        return rows.failure();
    return {};
}

std::string SqlConnection::lastError() const {
    return sqlite3_errmsg(_database);
}

} // namespace mirel::platform
