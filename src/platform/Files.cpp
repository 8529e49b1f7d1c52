/*
 * Wraps the system's file calls so that most failures come back as a Result with a message, or as
 * an empty or zero answer, rather than as an exception. Writing goes through a draft beside the
 * target, which is renamed over it once complete; removeDrafts later clears the drafts that an
 * interrupted process left. The two share DRAFT_PREFIX, by which a draft is known. Only making a
 * TemporaryFolder throws.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace mirel::platform {
namespace {

namespace fs = std::filesystem;

// Closes its descriptor at the end of the scope, on every way out. It may hold the negative result
// of a failed open, which callers test for. A copy would close the same number twice, by then
// perhaps another file's.
class Descriptor {
public:
    explicit Descriptor(int fd) : _fd(fd) {}
    ~Descriptor() {
        if (_fd >= 0)
            ::close(_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    operator int() const { return _fd; }

private:
    int _fd;
};

// Reads errno, so call it before anything else that may change it, such as another system call.
Failure systemError(std::string_view verb, const std::string& path) {
    return Failure{fmt::format("cannot {} {}: {}", verb, path, std::strerror(errno))};
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR)
            return false;
        // A write may take only part of the bytes: 10 with 4 written leaves 6 for the next turn.
        // An interrupted one gives -1, which counts as 0 and is tried again.
        bytes.remove_prefix(std::max<ssize_t>(written, 0));
    }
    return true;
}

} // namespace

Result<std::string> readFile(const std::string& path) {
    // Without O_NONBLOCK, opening a named pipe that nobody writes to would hang before the check
    // below could refuse it.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (file < 0 || ::fstat(file, &status) != 0)
        return systemError("read", path);
    if (!S_ISREG(status.st_mode))
        return Failure{fmt::format("cannot read {}: not a file", path)};

    std::string bytes(status.st_size, '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const auto count = ::read(file, bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno != EINTR)
            return systemError("read", path);
        if (count == 0)
            break;
        filled += std::max<ssize_t>(count, 0);
    }
    // The size was taken before reading. A file that shrank since gives fewer bytes, and the
    // unfilled zeros are cut off here.
    bytes.resize(filled);
    return bytes;
}

Result<void> writeFile(const std::string& path, std::string_view bytes, Durability durability) {
    // Made absolute first, as a bare name such as "save" has an empty parent, which would put the
    // draft in the root folder.
    const std::string folder = fs::absolute(path).parent_path();
    if (auto made = makeFolder(folder); !made)
        return made;

    std::string draft = fmt::format("{}/{}XXXXXX", folder, DRAFT_PREFIX);
    // Fills in the X's of the draft's name and creates the file for its owner only. Being in the
    // target's folder keeps the rename below within one volume.
    const Descriptor file(::mkostemp(draft.data(), O_CLOEXEC));
    if (file < 0)
        return systemError("write", path);

    const bool durable = durability == Durability::DURABLE;
    // The order matters: the bytes reach the disk before the name changes hands, or a power cut
    // could leave the new name on unfinished bytes.
    if (!writeAll(file, bytes) || (durable && ::fsync(file) != 0) ||
        ::rename(draft.c_str(), path.c_str()) != 0) {
        // Taken before the unlink, which may overwrite errno.
        auto error = systemError("write", path);
        ::unlink(draft.c_str());
        return error;
    }
    // The new name is safe only once the folder has reached the disk too.
    if (durable)
        ::fsync(Descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
    return {};
}

void removeDrafts(const std::string& folder, std::chrono::seconds age) {
    // With an age of 60 seconds, a draft written 90 seconds ago goes and one written 30 seconds
    // ago stays. The default of zero takes every draft written before this call.
    const auto writtenBefore = fs::file_time_type::clock::now() - age;
    std::error_code walking;
    for (auto entry =
             fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, walking);
         !walking && entry != fs::recursive_directory_iterator(); entry.increment(walking)) {
        std::error_code ignored;
        if (entry->path().filename().string().starts_with(DRAFT_PREFIX) && entry->is_regular_file(ignored) &&
            entry->last_write_time(ignored) < writtenBefore)
            fs::remove(entry->path(), ignored);
    }
}

bool fileExists(const std::string& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

Access accessTo(const std::string& path, bool toWrite) {
    // Tried, not asked: `access` answers for the real user, and for root with the capabilities it may take
    // up, not those that it holds.
    const Descriptor file(
        ::open(path.c_str(), (toWrite ? O_WRONLY : O_RDONLY) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file >= 0)
        return Access::ALLOWED;
    // A folder opened to write, or a path that runs through a plain file, ends up as OTHER.
    switch (errno) {
    case ENOENT:
        return Access::MISSING;
    case EACCES:
    case EPERM:
    case EROFS:
        return Access::FORBIDDEN;
    default:
        return Access::OTHER;
    }
}

bool folderExists(const std::string& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

Result<void> makeFolder(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error)
        return Failure{fmt::format("cannot make {}: {}", path, error.message())};
    return {};
}

Result<void> removePath(const std::string& path) {
    std::error_code error;
    fs::remove_all(path, error);
    if (error)
        return Failure{fmt::format("cannot remove {}: {}", path, error.message())};
    return {};
}

Result<void> movePath(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return systemError("move", from);
    return {};
}

std::vector<std::string> listFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    // A walk that cannot start equals the end at once, so a missing folder gives an empty list.
    for (fs::recursive_directory_iterator entry(folder, error), end; entry != end; entry.increment(error)) {
        if (entry->is_regular_file(error))
            files.push_back(entry->path().lexically_relative(folder));
    }
    std::ranges::sort(files);
    return files;
}

std::optional<FileInfo> fileInfo(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileInfo{static_cast<std::uint64_t>(status.st_size),
                    status.st_mtim.tv_sec * 1e3 + status.st_mtim.tv_nsec / 1e6};
}

Result<void> setModifiedMs(const std::string& path, double epochMs) {
    // Rounded down, not towards zero, to keep the nanoseconds from going negative before the
    // epoch: -250 ms gives -1 second and 750000000 ns.
    const double seconds = std::floor(epochMs / 1e3);
    const timespec when{static_cast<time_t>(seconds), static_cast<long>((epochMs - seconds * 1e3) * 1e6)};
    const timespec times[2] = {when, when};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        return Failure{fmt::format("cannot set the time of {}: {}", path, std::strerror(errno))};
    return {};
}

std::uint64_t freeSpace(const std::string& path) {
    std::error_code error;
    const auto space = fs::space(path, error);
    // Counts what an ordinary user may still fill, without the blocks reserved for root. An error
    // reads as a full volume.
    return error ? 0 : space.available;
}

bool isSafeRelativePath(std::string_view path) {
    if (std::ranges::any_of(path, [](unsigned char c) { return c < ' ' || c == '\\'; }))
        return false;
    while (true) {
        const auto slash = path.find('/');
        const auto step = path.substr(0, slash);
        // Empty steps cover several cases: "" itself, "/a" with its leading slash, "a//b" and
        // "a/". "a/../b" is refused too, though it would end up inside the folder.
        if (step.empty() || step == "." || step == "..")
            return false;
        if (slash == path.npos)
            return true;
        path.remove_prefix(slash + 1);
    }
}

std::string fileNameOf(std::string_view path) {
    // Without a slash, rfind gives npos, and adding 1 wraps it to 0, so the whole path is the
    // name. "a/" gives an empty one.
    return std::string(path.substr(path.rfind('/') + 1));
}

TemporaryFolder::TemporaryFolder() : _path(fs::temp_directory_path() / "mirel-XXXXXX") {
    // Writes the chosen name into _path itself, so the destructor removes exactly the folder made
    // here. When this throws, the destructor does not run.
    if (!::mkdtemp(_path.data()))
        throw std::runtime_error(fmt::format("cannot make {}: {}", _path, std::strerror(errno)));
}

TemporaryFolder::~TemporaryFolder() {
    (void)removePath(_path);
}

std::string TemporaryFolder::path(std::string_view name) const {
    return fmt::format("{}/{}", _path, name);
}

} // namespace mirel::platform
