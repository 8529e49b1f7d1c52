#pragma once

#include "Disk.h"
#include "base/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace mirel::standin {

/// The device users that the server has made, a file each. Not safe from several threads at once, but for
/// `writeSnapshot`.
class Accounts {
public:
    struct Account {
        std::string userId;
        std::string secret;
        std::string authKey;
    };

    Accounts(Disk& disk, std::string folder) : _disk(disk), _folder(std::move(folder)) {}
    /// Writes the snapshots that are not on the disk yet.
    ~Accounts();
    Accounts(const Accounts&) = delete;
    Accounts& operator=(const Accounts&) = delete;

    Account generate();

    /// What is wrong with the record of a user that this server made, in words for the player: its file is
    /// missing or damaged. Empty when the record is whole, or the server never made that user.
    std::string lostRecord(const std::string& userId) const;
    /// Makes anew the record of a user whose record is lost, under the secret that the user's device keeps
    /// and a new auth key. Nothing when the record is whole, or the server never made that user.
    std::optional<Account> remake(const std::string& userId, const std::string& secret);
    /// Told the user's id after each `remake`, so that what the old record opened ends with it.
    void onRemade(std::function<void(const std::string& userId)> remade) { _remade = std::move(remade); }

    /// The account whose secret signed "USER:NONCE:SIGNATURE".
    std::optional<Account> byRequestToken(const std::string& token) const;
    std::optional<Account> byAuthKey(const std::string& authKey) const;
    bool exists(const std::string& userId) const { return find(userId).has_value(); }

    /// Keeps the latest only: in memory at once, and on the disk with the next `writeSnapshot`.
    void keepSnapshot(const Account& account, Value snapshot);
    /// Writes the player's latest snapshot to its file, unless it is there or another thread is writing
    /// that player's, which then writes the latest too. Safe from any thread while the other methods are
    /// called, so that a large snapshot is written outside the server's lock and holds nobody else. One that
    /// cannot be written now is held until the player's next, or the end.
    void writeSnapshot(const std::string& userId);
    /// The latest snapshot as it was kept; null when there is none.
    const Value& snapshot(const std::string& userId) const;
    /// Moves whenever a snapshot of the player is kept.
    std::uint64_t snapshotsKept(const std::string& userId) const;

private:
    struct Kept {
        std::uint64_t count = 0;
        /// Shared with the writer of its file.
        std::shared_ptr<const Value> snapshot;
    };
    /// A snapshot that is not on the disk yet.
    struct Unwritten {
        std::uint64_t count = 0;
        std::shared_ptr<const Value> snapshot;
        /// Whether a thread is writing the player's file.
        bool writing = false;
        bool failed = false;
    };
    enum class Retry { NO, YES };
    void write(const std::string& userId, Retry retry);

    std::optional<Account> find(const std::string& userId) const;
    /// The highest user number that this server has given out.
    int lastUserNumber() const;
    void write(const Account& account);

    Disk& _disk;
    std::string _folder;
    std::function<void(const std::string&)> _remade;
    /// Known once the folder has been read.
    mutable std::optional<int> _lastUserNumber;
    /// The snapshots as this server kept or first read them, so that each is read once.
    mutable std::map<std::string, Kept, std::less<>> _snapshots;
    /// By user id, under `_unwrittenLock`.
    std::mutex _unwrittenLock;
    std::map<std::string, Unwritten, std::less<>> _unwritten;
};

} // namespace mirel::standin
