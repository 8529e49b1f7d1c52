#pragma once

#include "base/Instances.h"
#include "core/localserver/persistence/IDataStore.h"
#include "platform/Sql.h"

#include <optional>

namespace mirel::localserver {

/// The save: one database file in the data folder, encrypted when "dbSaltEnabled" is set. The connection
/// stays open between commands; after a failure it is closed, and the next statement opens it again. A write
/// that found no room on the disk leaves it open: opening the save again would need room too.
///
/// A file that is damaged, or that the key does not open, fails every command and is never touched.
///
/// Beside the save lies the last copy of it that a start found whole, so that a save that is damaged later,
/// or emptied, can be given back as it was then.
class Sqlite final : public IDataStore, public Tracked, public Singleton<Sqlite> {
public:
    /// What a start finds of the save before it plays on it.
    struct Health {
        /// Empty when the save is whole; else what is wrong with it, in words for the player.
        std::string damage;
        /// Set in place of `damage` when the save could not be checked because its folder cannot be written
        /// (a full disk, a read-only folder): the database's or the system's words.
        std::string unwritable;
        /// When the last good copy was made, if there is one that the key opens.
        std::optional<EpochMs> copyMadeAt;
    };

    static std::string databasePath();
    /// Empty when a file of some size can be written in the data folder, else why not, in the system's words.
    static std::string unwritableReason();
    static std::string copyPath();

    /// Reads the save through without changing it. A whole save, if it holds a game, becomes the last good copy.
    Health examine();

    /// Puts the last good copy in place of the save. The damaged files are kept beside it, renamed.
    Result<void> restoreCopy();

    void createDataStore(bool wipeData = false) override;
    Value::List query(const std::string& sql, const Value& params = {}) override;
    void begin() override { beginIfNeeded(); }
    void commit() override;
    void rollback() override;

    void close();

private:
    void beginIfNeeded();
    /// Rolls back and throws. The connection is closed, unless `keepOpen` asks to keep it and it can roll back.
    [[noreturn]] void abandon(const std::string& reason, bool keepOpen = false);

    platform::SqlConnection _connection;
    /// Whether the file was read through since the last failure, before it is opened to be written.
    bool _foundWhole = false;
};

} // namespace mirel::localserver
