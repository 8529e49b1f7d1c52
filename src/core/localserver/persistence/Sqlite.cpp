#include "core/localserver/persistence/Sqlite.h"

#include "core/CommandCallManager.h"
#include "core/Upward.h"
#include "core/localserver/CommandQueue.h"
#include "core/localserver/service/log/LogService.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "platform/Codecs.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/LocalStorage.h"

#include <fmt/core.h>

namespace mirel::localserver {

namespace {

constexpr const char* LOGIN_ENTRY = "mirel.userIdSecretPair";
constexpr const char* PASSWORD_ENTRY = "mirel.dbSalt";
constexpr std::size_t PASSWORD_BYTES = 21;

constexpr const char* STATEMENT_MARKER = "*********************** ";
constexpr const char* CONNECTION_MARKER = ">>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>> ";

void trace(const char* marker, std::string_view text) {
    if (shell::Properties::instance().debugSQL)
        Log::debug(fmt::format("{}{}", marker, text));
}

/// The setting "dbSalt", else a password that is made once for this installation.
Result<std::string> databasePassword() {
    std::string password = shell::Properties::instance().setting("dbSalt");
    if (!password.empty())
        return password;

    const auto stored = platform::LocalStorage::read(PASSWORD_ENTRY);
    if (!stored)
        return stored.failure();
    if (!stored->text().empty())
        return stored->text();

    password = platform::base64Encode(platform::secureRandomBytes(PASSWORD_BYTES));
    if (const auto written = platform::LocalStorage::write(PASSWORD_ENTRY, password); !written)
        return written.failure();
    return password;
}

/// Empty when the save is not encrypted.
Result<std::string> databaseKey() {
    if (!shell::Properties::instance().flag("dbSaltEnabled"))
        return std::string();

    const auto login = platform::LocalStorage::read(LOGIN_ENTRY);
    if (!login)
        return login.failure();
    const std::string secret = (*login)["secret"].toText();
    if (secret.empty())
        return Failure{"the save cannot be opened without the player's secret"};

    const auto password = databasePassword();
    if (!password)
        return password.failure();
    return platform::SqlConnection::generateKey(*password, secret);
}

/// Beside the copy: the generation of the journal whose pages go on from it.
constexpr const char* NOTE_SUFFIX = "-journal-of";

/// Room for what a check of the save writes beside it: the index of its journal.
constexpr std::size_t PROBE_BYTES = 64 * 1024;

/// Whether a write failed for want of room on the disk, which leaves the file as it was and the connection
/// usable.
bool foundNoRoom(const std::string& reason) {
    return contains(reason, "database or disk is full") || contains(reason, "disk I/O error");
}

bool reportSchemaFailure(const shell::Reply& reply) {
    const std::string reason = reply.messages.toText();
    // The disk filled after the save was checked: as when the check itself cannot write, the player is told
    // that the save cannot be opened, and the game ends with the save as it was. Without its tables no
    // command that follows could read or write the save, so none runs.
    if (const std::string unwritable = Sqlite::unwritableReason(); !unwritable.empty()) {
        Log::warn("The save cannot be opened: " + unwritable);
        CommandQueue::instance().stop();
        Upward::showUnsavedProgress(unwritable, true);
        return true;
    }
    Log::error(
        fmt::format("Error occured creating the schema{}", reason.empty() ? "" : " reason: " + reason));
    return false;
}

} // namespace

std::string Sqlite::unwritableReason() {
    const std::string probe = platform::DataFolder::instance().path("mirel.db-probe");
    const auto written =
        platform::writeFile(probe, std::string(PROBE_BYTES, '\0'), platform::Durability::DISPOSABLE);
    (void)platform::removePath(probe);
    if (written)
        return "";
    // The system's own words, without the name of the probe, which the player never made.
    const std::string& error = written.error();
    const auto words = error.rfind(": ");
    return words == std::string::npos ? error : error.substr(words + 2);
}

std::string Sqlite::databasePath() {
    return platform::DataFolder::instance().path("mirel.db");
}

std::string Sqlite::copyPath() {
    return platform::DataFolder::instance().path("mirel-last-good.db");
}

std::string Sqlite::copyNotePath() {
    return copyPath() + NOTE_SUFFIX;
}

std::string Sqlite::Health::describe() const {
    if (file.empty())
        return details;
    return details.empty() ? file : fmt::format("{}: {}", file, details);
}

namespace {

using Fault = Sqlite::Health::Fault;

/// The name of a file of the data folder, as the player finds it there.
std::string inDataFolder(const std::string& path) {
    const std::string folder = platform::DataFolder::instance().path("");
    return path.starts_with(folder) ? path.substr(folder.size()) : platform::fileNameOf(path);
}

Sqlite::Health faultIn(Fault fault, const std::string& path, std::string details) {
    return {.fault = fault, .file = inDataFolder(path), .details = std::move(details)};
}

/// Why the key to the save cannot be made: one of the files it is made from cannot be read, or is damaged.
Sqlite::Health keyFault(const std::string& reason) {
    const bool ownPassword = shell::Properties::instance().setting("dbSalt").empty();
    for (const char* entry : {LOGIN_ENTRY, PASSWORD_ENTRY}) {
        if (entry == std::string_view(PASSWORD_ENTRY) && !ownPassword)
            continue;
        const std::string path = platform::LocalStorage::pathOf(entry);
        if (platform::accessTo(path) == platform::Access::FORBIDDEN)
            return faultIn(Fault::UNREADABLE, path, "permission denied");
        if (!platform::LocalStorage::read(entry))
            return faultIn(Fault::DAMAGED, path, "it is damaged");
    }
    return faultIn(Fault::DAMAGED, platform::LocalStorage::pathOf(LOGIN_ENTRY), reason);
}

/// The first of `paths` that is there and that the system does not let the game read, or write in place.
std::optional<std::string> forbiddenAmong(std::initializer_list<std::string> paths, bool toWrite) {
    for (const std::string& path : paths) {
        if (platform::accessTo(path, toWrite) == platform::Access::FORBIDDEN)
            return path;
    }
    return std::nullopt;
}

Fault faultOf(const platform::SqlFault& found) {
    switch (found.kind) {
    case platform::SqlFault::Kind::MISSING:
        return Fault::MISSING;
    case platform::SqlFault::Kind::UNREADABLE:
        return Fault::UNREADABLE;
    case platform::SqlFault::Kind::LOCKED:
        return Fault::LOCKED;
    case platform::SqlFault::Kind::DAMAGED:
        break;
    }
    return Fault::DAMAGED;
}

} // namespace

Sqlite::Health Sqlite::examine() {
    close();
    const auto key = databaseKey();
    if (!key) {
        Health health = keyFault(key.error());
        Log::warn("The key to the save cannot be made: " + health.describe());
        return health;
    }

    const std::string path = databasePath();
    // Nothing is read around a file that the system keeps from the game, nor written where it may not write:
    // either would take a whole save for a damaged one.
    if (const auto unreadable =
            forbiddenAmong({path, path + "-wal", path + "-commits", path + "-shm"}, false)) {
        Health health = faultIn(Fault::UNREADABLE, *unreadable, "permission denied");
        Log::warn("The save cannot be read: " + health.describe());
        return health;
    }
    if (const auto unwritable = forbiddenAmong({path, path + "-wal", path + "-shm"}, true)) {
        Health health = faultIn(Fault::UNWRITABLE, *unwritable, "permission denied");
        Log::warn("The save cannot be written: " + health.describe());
        return health;
    }

    platform::SqlConnection probe;
    const auto info = platform::fileInfo(path);
    const bool empty = !info || info->size == 0;
    const auto found = empty ? Result<void>(Failure{"empty"}) : probe.openToCheck(path, *key);
    if (found) {
        // The journal that the game goes on writing began on the save as it was before the copy, or begins
        // on the copy: either way its pages go on from the copy.
        if (const auto copied = probe.backupTo(copyPath(), *key); !copied)
            Log::warn(fmt::format("No copy of the save was made: {}", copied.error()));
        else
            _copyCurrent = true;
        return {};
    }

    // A check that cannot write beside the save fails as if the save were damaged, and it is not.
    if (const std::string unwritable = unwritableReason(); !unwritable.empty()) {
        Log::warn("The save cannot be checked: " + unwritable);
        return {.fault = Fault::UNWRITABLE, .details = unwritable};
    }
    // What would give the save back must be read whole too.
    if (const auto unreadable = forbiddenAmong({copyPath(), copyNotePath()}, false)) {
        Health health = faultIn(Fault::UNREADABLE, *unreadable, "permission denied");
        Log::warn("The copy of the damaged save cannot be read: " + health.describe());
        return health;
    }
    std::optional<EpochMs> copyMadeAt;
    if (platform::SqlConnection copy; copy.openToCheck(copyPath(), *key))
        copyMadeAt = platform::fileInfo(copyPath())->modifiedMs;

    Health health;
    const auto& fault = probe.fault();
    if (empty)
        health = faultIn(info ? Fault::EMPTY : Fault::MISSING, path, info ? "empty" : "missing");
    else if (fault && fault->kind == platform::SqlFault::Kind::LOCKED && copyMadeAt)
        // The copy opens under the same key, so the key is right and the save's first page is damaged.
        health = faultIn(Fault::DAMAGED, path, "it cannot be unlocked under the key that opens its copy");
    else if (fault)
        health = faultIn(faultOf(*fault), fault->path, fault->details);
    else
        health = faultIn(Fault::DAMAGED, path, found.error());
    health.copyMadeAt = copyMadeAt;
    Log::warn("The save is damaged: " + health.describe());
    return health;
}

namespace {

/// The game that `base` with the journal's sound commits makes, when it is whole and holds tables.
std::optional<std::string> replayedOnto(const std::string& base, const std::string& journal,
                                        const std::string& key) {
    const std::string scratch = Sqlite::databasePath() + ".restoring";
    (void)platform::SqlConnection::removeDatabase(scratch);
    std::optional<std::string> game;
    if (platform::writeFile(scratch, platform::readFile(base).valueOr(""),
                            platform::Durability::DISPOSABLE)) {
        const auto commits = platform::SqlConnection::replayJournal(journal, scratch);
        platform::SqlConnection check;
        if (commits && check.openToCheck(scratch, key)) {
            const auto tables = check.execute("SELECT count(*) AS tables FROM sqlite_master");
            if (tables && !tables->empty() && tables->front()["tables"].toNumber() > 0) {
                Log::info(fmt::format("{} with {} commits of its journal is whole", base, *commits));
                game = platform::readFile(scratch).valueOr("");
            }
        }
    }
    (void)platform::SqlConnection::removeDatabase(scratch);
    return game;
}

} // namespace

Result<void> Sqlite::restoreCopy() {
    close();
    const std::string path = databasePath();
    const std::string journal = path + "-wal";
    std::optional<std::string> game;
    if (const auto key = databaseKey()) {
        game = replayedOnto(path, journal, *key);
        const std::string journalOfCopy = platform::readFile(copyNotePath()).valueOr("");
        if (!game && !journalOfCopy.empty() &&
            journalOfCopy == platform::SqlConnection::journalGenerationOf(journal))
            game = replayedOnto(copyPath(), journal, *key);
    }
    if (!game) {
        auto copy = platform::readFile(copyPath());
        if (!copy)
            return copy.failure();
        game = *std::move(copy);
    }
    for (const char* suffix : {"", "-wal"}) {
        if (platform::fileExists(path + suffix)) {
            if (auto kept = platform::movePath(path + suffix, path + ".damaged" + suffix); !kept)
                return kept;
        }
    }
    if (auto cleared = platform::SqlConnection::removeDatabase(path); !cleared)
        return cleared;
    _copyCurrent = false;
    return platform::writeFile(path, *game);
}

void Sqlite::createDataStore(bool wipeData, Callback<> onMade) {
    // A command that is waiting for the network has only read so far: its writes open the file again.
    close();
    if (wipeData) {
        if (const auto removed = platform::SqlConnection::removeDatabase(databasePath()); !removed)
            Log::error(fmt::format("The old save could not be deleted: {}", removed.error()));
    }

    const auto call = shell::CommandCallManager::instance().init({"sql.createSchema", false, false});
    if (!call)
        return;
    call->setIsHandleReward(false);
    call->onSuccess(this,
                    [onMade] {
                        if (onMade)
                            onMade();
                    })
        .onFailure(this, [](const shell::Reply& reply) { return reportSchemaFailure(reply); })
        .call();
}

Value::List Sqlite::query(const std::string& sql, const Value& params) {
    trace(STATEMENT_MARKER, sql);
    beginIfNeeded();
    auto rows = _connection.execute(sql, params);
    if (!rows) {
        Log::error(fmt::format("An error occured running statement, reason: {}", rows.error()));
        abandon(rows.error(), foundNoRoom(rows.error()));
    }
    return *std::move(rows);
}

void Sqlite::commit() {
    if (!_connection.inTransaction())
        return;
    trace(CONNECTION_MARKER, "DB Commiting");
    if (const auto committed = _connection.commit(); !committed)
        abandon(committed.error(), foundNoRoom(committed.error()));
    keepCopyForJournal();
}

void Sqlite::keepCopyForJournal() {
    const std::string& journal = _connection.journalGeneration();
    const bool current = std::exchange(_copyCurrent, false);
    if (journal.empty() || journal == _copyJournal)
        return;
    // A journal that began anew goes on from the save as it was just before: from the copy only when the
    // copy was made then.
    if (current) {
        if (const auto noted = platform::writeFile(copyNotePath(), journal); !noted)
            return Log::warn(fmt::format("The copy of the save could not be noted: {}", noted.error()));
        _copyJournal = journal;
        return;
    }
    makeCopy(journal);
}

void Sqlite::makeCopy(const std::string& journal) {
    if (!_connection.connected() || _connection.inTransaction())
        return;
    // Were the note left behind, a restore would lay the old journal on a copy that it does not go on from.
    const std::string note = _copyPath + NOTE_SUFFIX;
    (void)platform::removePath(note);
    if (const auto copied = _connection.backupTo(_copyPath, _key); !copied) {
        if (!_copyJournal.empty())
            (void)platform::writeFile(note, _copyJournal);
        return Log::warn(fmt::format("No copy of the save was made: {}", copied.error()));
    }
    _copyCurrent = true;
    _copyJournal = journal;
    if (journal.empty())
        return;
    if (const auto noted = platform::writeFile(note, journal); !noted) {
        _copyJournal.clear();
        Log::warn(fmt::format("The copy of the save could not be noted: {}", noted.error()));
    }
}

void Sqlite::rollback() {
    if (_connection.inTransaction() && !_connection.rollback())
        close();
}

Sqlite::~Sqlite() {
    close();
}

void Sqlite::close() {
    if (!_connection.connected())
        return;
    // Closed, the save takes in its journal and the journal goes: the copy is made of it as it now stands.
    if (!_copyCurrent && !_connection.journalGeneration().empty())
        makeCopy("");
    _connection.close();
    trace(CONNECTION_MARKER, "DB closed");
}

void Sqlite::beginIfNeeded() {
    if (!_connection.connected()) {
        const auto key = databaseKey();
        if (!key)
            abandon(key.error());
        // The index of the journal beside the save needs room on the disk; a connection that keeps the save
        // to itself holds that index in memory, and so reads the save on a full disk.
        using Locking = platform::SqlConnection::Locking;
        // Opened to write, a damaged file would take in its journal when it is closed, and lose it.
        if (!_foundWhole && platform::fileExists(databasePath())) {
            auto whole = platform::SqlConnection().openToCheck(databasePath(), *key);
            if (!whole && foundNoRoom(whole.error()))
                whole = platform::SqlConnection().openToCheck(databasePath(), *key, Locking::EXCLUSIVE);
            if (!whole)
                abandon(whole.error());
        }
        _foundWhole = true;
        _key = *key;
        _copyPath = copyPath();
        auto opened = _connection.open(databasePath(), *key);
        if (!opened && foundNoRoom(opened.error()))
            opened = _connection.open(databasePath(), *key, Locking::EXCLUSIVE);
        if (!opened)
            abandon(opened.error());
    }
    if (!_connection.inTransaction()) {
        if (const auto begun = _connection.begin(); !begun)
            abandon(begun.error());
        LogService::instance().writeUnsaved();
    }
}

void Sqlite::abandon(const std::string& reason, bool keepOpen) {
    // Open, the connection goes on reading; reopened, it would need room to read the save through again
    // first.
    if (!keepOpen || (_connection.inTransaction() && !_connection.rollback())) {
        close();
        _foundWhole = false;
    }
    Log::error(fmt::format(
        "An error occured running SQL statement, so rolling back the transaction. REASON: {}", reason));
    throw DatabaseError(reason);
}

} // namespace mirel::localserver
