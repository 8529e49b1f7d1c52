#include "platform/DataFolder.h"

#include "platform/Files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

namespace mirel::platform {
namespace {

/// The folders that this process holds, by device and inode. Record locks never conflict within one process,
/// and closing any descriptor of a lock file lets go of the process's lock on it, so a second opening here is
/// refused before it opens that file.
struct HeldFolders {
    std::mutex mutex;
    std::set<DataFolder::FolderId> folders;
};

HeldFolders& heldFolders() {
    static HeldFolders held;
    return held;
}

std::string alreadyRunning(const std::string& folder) {
    return fmt::format(
        "Mirel is already running with the data folder {}. Only one copy at a time can play it.", folder);
}

enum class Holder { RUNNING, ENDING, UNLISTED };

/// Whether the process has begun to end. A copy that was killed holds its locks until the kernel has taken
/// the rest of it down, which takes some milliseconds after its main thread is gone, and longer on a busy
/// machine.
Holder holderState(const std::string& processes, pid_t process) {
    std::ifstream file(fmt::format("{}/{}/stat", processes, process));
    std::string line;
    if (!std::getline(file, line) || line.rfind(')') == std::string::npos)
        return Holder::UNLISTED;
    // After the command's name, which may hold anything: the state, four numbers, the terminal's group, the
    // flags.
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    char state = 0;
    long skipped = 0;
    unsigned long flags = 0;
    fields >> state >> skipped >> skipped >> skipped >> skipped >> skipped >> flags;
    constexpr unsigned long EXITING = 0x4;
    const bool ending = state == 'Z' || state == 'X' || (flags & EXITING) != 0;
    return ending ? Holder::ENDING : Holder::RUNNING;
}

/// Takes the write lock on the whole file, waiting a while for a holder that is ending. Answers 0, EAGAIN
/// while another copy runs, or the system's reason.
int lockWhole(int file, const DataFolder::LockWait& wait) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    const auto deadline = wait.now() + wait.limit;
    bool unlistedBefore = false;
    for (;;) {
        if (::fcntl(file, F_SETLK, &whole) == 0)
            return 0;
        if (errno != EACCES && errno != EAGAIN)
            return errno;
        struct flock holder = whole;
        if (::fcntl(file, F_GETLK, &holder) != 0)
            return errno;
        if (holder.l_type == F_UNLCK)
            continue;
        // A holder in another namespace of processes has no number here, and is taken to run.
        if (holder.l_pid <= 0)
            return EAGAIN;
        switch (holderState(wait.processes, holder.l_pid)) {
        case Holder::RUNNING:
            return EAGAIN;
        case Holder::UNLISTED:
            // A holder here that has gone since it was named has let go already. One that stays unlisted
            // holds the lock from elsewhere, such as another machine that shares the disk, and runs there.
            if (std::exchange(unlistedBefore, true))
                return EAGAIN;
            continue;
        case Holder::ENDING:
            if (wait.now() >= deadline)
                return EAGAIN;
            if (wait.pause)
                wait.pause();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
    }
}

} // namespace

DataFolder::DataFolder() = default;

DataFolder::~DataFolder() {
    unlock();
}

std::string DataFolder::defaultPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return fmt::format("{}/mirel", dataHome);
    const char* home = std::getenv("HOME");
    return fmt::format("{}/.local/share/mirel", home ? home : ".");
}

Result<void> DataFolder::open(const std::string& folder) {
    return open(folder, LockWait{});
}

Result<void> DataFolder::open(const std::string& folder, const LockWait& wait) {
    unlock();
    _unusable.clear();
    const auto unusable = [&](std::string reason) {
        _unusable = std::move(reason);
        return Failure{fmt::format("cannot use the data folder {}: {}", folder, _unusable)};
    };
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made)
        return unusable(made.message());

    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat status {};
    if (directory < 0 || ::fchmod(directory, S_IRWXU) != 0 || ::fstat(directory, &status) != 0) {
        const int reason = errno;
        if (directory >= 0)
            ::close(directory);
        return unusable(std::strerror(reason));
    }

    // A record lock, which the kernel drops when the process ends, however it ends. A child that a library
    // forks, such as the window library's search for a session bus, inherits the descriptor but not the lock.
    HeldFolders& held = heldFolders();
    const std::scoped_lock guard(held.mutex);
    const FolderId id{status.st_dev, status.st_ino};
    if (held.folders.contains(id)) {
        ::close(directory);
        return Failure{alreadyRunning(folder)};
    }
    const int lock =
        ::openat(directory, LOCK_FILE, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    const int opening = errno;
    ::close(directory);
    if (lock < 0)
        return unusable(std::strerror(opening));
    if (const int refused = lockWhole(lock, wait)) {
        // No other descriptor of this file is open here, so this close lets go of nothing that this process
        // holds.
        ::close(lock);
        if (refused == EAGAIN)
            return Failure{alreadyRunning(folder)};
        return unusable(std::strerror(refused));
    }
    _lock = lock;
    _held = id;
    held.folders.insert(id);
    _path = std::filesystem::canonical(folder);
    removeDrafts();
    return {};
}

void DataFolder::removeDrafts() {
    // A file is written under a draft's name and renamed once whole, in a moment; a copy that was killed in
    // between left its draft behind. One written in the last minute may be another writer's at work, such as
    // a stand-in's that keeps its folder here.
    platform::removeDrafts(_path, std::chrono::minutes(1));
}

const std::string& DataFolder::path() {
    if (_path.empty()) {
        _temporary = std::make_unique<TemporaryFolder>();
        _path = _temporary->path();
    }
    return _path;
}

std::string DataFolder::path(std::string_view name) {
    return fmt::format("{}/{}", path(), name);
}

std::string DataFolder::cachePath(std::string_view name) {
    const auto tag = path("cache/CACHEDIR.TAG");
    if (!fileExists(tag))
        (void)writeFile(tag, "Signature: 8a477f597d28d172789f06886806bc55\n", Durability::DISPOSABLE);
    return fmt::format("{}/cache/{}", path(), name);
}

Result<void> DataFolder::removeCaches() {
    return removePath(path("cache"));
}

void DataFolder::unlock() {
    if (_lock < 0)
        return;
    HeldFolders& held = heldFolders();
    const std::scoped_lock guard(held.mutex);
    ::close(_lock);
    held.folders.erase(_held);
    _lock = -1;
}

} // namespace mirel::platform
