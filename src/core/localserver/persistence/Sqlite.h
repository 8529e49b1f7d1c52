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
/// Beside the save lies the last copy of it found whole: made by each start, by the first commit of each new
/// journal, and as the save closes. A note beside the copy names the journal whose pages go on from it, so
/// that a save that is damaged later, or emptied, can be given back with every commit that is still readable.
class Sqlite final : public IDataStore, public Tracked, public Singleton<Sqlite> {
public:
    /// What a start finds of the save before it plays on it.
    struct Health {
        enum class Fault {
            NONE,
            DAMAGED,
            EMPTY,
            MISSING,
            /// The key on the device does not open the save, or the save is no save at all.
            LOCKED,
            /// A file is there that the system does not let the game read: a matter of permissions.
            UNREADABLE,
            /// The system does not let the game write a file of the save, or the disk or folder takes
            /// nothing.
            UNWRITABLE,
        };
        Fault fault = Fault::NONE;
        /// The file at fault, by its name in the data folder ("mirel.db-wal", "storage/mirel.dbSalt.json");
        /// empty when the data folder as a whole takes nothing.
        std::string file;
        /// What was found, in plain words, for whoever asks; the system's words when nothing can be written.
        std::string details;
        /// When the last good copy was made, if there is one that the key opens.
        std::optional<EpochMs> copyMadeAt;

        bool whole() const { return fault == Fault::NONE; }
        /// Whether what was found is a matter of the system's leave, which lets nothing be changed.
        bool forbidden() const { return fault == Fault::UNREADABLE || fault == Fault::UNWRITABLE; }
        /// The file and what was found in it, for the log and for whoever asks.
        std::string describe() const;
    };

    static std::string databasePath();
    /// Empty when a file of some size can be written in the data folder, else why not, in the system's words.
    static std::string unwritableReason();
    static std::string copyPath();

    /// Reads the save through without changing it. A whole save, if it holds a game, becomes the last good
    /// copy.
    Health examine();

    /// Puts in place of the save the newest whole game that can be read from the disk: the save's own file
    /// with what its journal still holds, else the last good copy with it, when the journal goes on from
    /// that copy, else the copy alone. The damaged files are kept beside it, renamed.
    Result<void> restoreCopy();
    /// The note of the journal that goes on from the copy.
    static std::string copyNotePath();

    void createDataStore(bool wipeData = false, Callback<> onMade = {}) override;
    Value::List query(const std::string& sql, const Value& params = {}) override;
    void begin() override { beginIfNeeded(); }
    void commit() override;
    void rollback() override;

    void close();

    ~Sqlite() override;

private:
    /// After a commit: a journal that began anew, on other than the copy, gets a copy to go on from.
    void keepCopyForJournal();
    /// Copies the open save, between transactions, and notes the journal that goes on from the copy.
    void makeCopy(const std::string& journal);

    void beginIfNeeded();
    /// Rolls back and throws. The connection is closed, unless `keepOpen` asks to keep it and it can roll
    /// back.
    [[noreturn]] void abandon(const std::string& reason, bool keepOpen = false);

    platform::SqlConnection _connection;
    /// Whether the file was read through since the last failure, before it is opened to be written.
    bool _foundWhole = false;
    /// The key that the connection was opened with, and where its copy goes.
    std::string _key;
    std::string _copyPath;
    /// Whether the copy holds the save as it stands, and the journal that goes on from the copy.
    bool _copyCurrent = false;
    std::string _copyJournal;
};

} // namespace mirel::localserver
