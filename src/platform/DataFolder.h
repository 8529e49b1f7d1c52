#pragma once

#include "base/Instances.h"
#include "base/Result.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace mirel::platform {

class TemporaryFolder;

/// The application's private storage: the save, the key-value store and the caches. Only its owner can read
/// it, and only one running copy of the game can have it open. Until `open` it is a temporary folder.
class DataFolder : public Singleton<DataFolder> {
public:
    DataFolder();
    ~DataFolder();

    /// The empty file whose lock says that a copy plays the folder. Reading it in the process that holds the
    /// folder would let go of the lock, as closing any descriptor of a locked file does.
    static constexpr char LOCK_FILE[] = ".lock";
    /// A folder by its device and inode.
    using FolderId = std::pair<std::uint64_t, std::uint64_t>;

    /// "mirel" in the user's XDG data folder.
    static std::string defaultPath();

    /// How long an opening waits for a copy that is ending to let go of the folder, as the kernel does some
    /// milliseconds after a kill; a copy stuck as it ends, in a disk's or a network's I/O, is taken to run once
    /// this has passed. Tests step the clock by hand.
    struct LockWait {
        using Clock = std::chrono::steady_clock;
        Clock::duration limit = std::chrono::seconds(5);
        std::function<Clock::time_point()> now = [] { return Clock::now(); };
        /// Between two tries of the lock.
        std::function<void()> pause;
        /// Where the system lists its processes.
        std::string processes = "/proc";
    };

    /// Makes the folder and locks it. The error is fit to show to the player.
    Result<void> open(const std::string& folder);
    Result<void> open(const std::string& folder, const LockWait& wait);
    /// Why the folder that the last `open` failed on cannot be used at all (read-only, or not a folder), in
    /// the system's words; empty when it opened, or when only another running copy holds it.
    const std::string& unusableReason() const { return _unusable; }

    /// Absolute, without a trailing "/".
    const std::string& path();
    std::string path(std::string_view name);

    /// A place for what can be fetched again. Backup tools that honour CACHEDIR.TAG skip it.
    std::string cachePath(std::string_view name);
    /// Removes all that the caches hold, to give their room back.
    Result<void> removeCaches();

private:
    void unlock();
    /// Removes what writes cut short left behind.
    void removeDrafts();

    std::string _path;
    std::string _unusable;
    std::unique_ptr<TemporaryFolder> _temporary;
    int _lock = -1;
    FolderId _held;
};

} // namespace mirel::platform
