#include "platform/DataFolder.h"

#include "platform/Files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace mirel::platform {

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
    unlock();
    _unusable.clear();
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        _unusable = made.message();
        return Failure{fmt::format("cannot use the data folder {}: {}", folder, _unusable)};
    }

    // The kernel drops the lock when the process ends, however it ends, so none is ever left behind.
    _lock = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_lock < 0 || ::fchmod(_lock, S_IRWXU) != 0 || ::flock(_lock, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        unlock();
        if (reason == EWOULDBLOCK)
            return Failure{fmt::format(
                "Mirel is already running with the data folder {}. Only one copy at a time can play it.",
                folder)};
        _unusable = std::strerror(reason);
        return Failure{fmt::format("cannot use the data folder {}: {}", folder, _unusable)};
    }
    _path = std::filesystem::canonical(folder);
    removeDrafts();
    return {};
}

void DataFolder::removeDrafts() {
    // A file is written under a draft's name and renamed once whole, in a moment; a copy that was killed in
    // between left its draft behind. One written in the last minute may be another writer's at work, such as
    // a stand-in's that keeps its folder here.
    const auto written = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code walking;
    for (auto entry = std::filesystem::recursive_directory_iterator(
             _path, std::filesystem::directory_options::skip_permission_denied, walking);
         !walking && entry != std::filesystem::recursive_directory_iterator(); entry.increment(walking)) {
        std::error_code ignored;
        if (entry->path().filename().string().starts_with(DRAFT_PREFIX) && entry->is_regular_file(ignored) &&
            entry->last_write_time(ignored) < written)
            std::filesystem::remove(entry->path(), ignored);
    }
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
    if (_lock >= 0)
        ::close(_lock);
    _lock = -1;
}

} // namespace mirel::platform
