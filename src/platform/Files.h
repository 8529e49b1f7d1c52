#pragma once

#include "base/Result.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirel::platform {

/// Whether a write must have reached the disk when it returns. What can be fetched or baked again need not.
enum class Durability { DURABLE, DISPOSABLE };

Result<std::string> readFile(const std::string& path);

/// Replaces the file in one step, so that a crash leaves the old bytes or the new. Makes missing folders.
/// The file is readable by its owner only. The new bytes are written first beside it, under a name that
/// begins with `DRAFT_PREFIX`.
inline constexpr std::string_view DRAFT_PREFIX = ".draft-";
Result<void> writeFile(const std::string& path, std::string_view bytes,
                       Durability durability = Durability::DURABLE);

/// Removes what `writeFile` left below `folder` when a process ended in the middle of a write: the drafts
/// that were last written more than `age` ago. One written since may be another writer's at work.
void removeDrafts(const std::string& folder, std::chrono::seconds age = {});

bool fileExists(const std::string& path);

/// Whether the system lets this process open what is at `path` to read, or to write in place. What is not
/// there is refused as missing; opening changes nothing.
enum class Access { ALLOWED, MISSING, FORBIDDEN, OTHER };
Access accessTo(const std::string& path, bool toWrite = false);
bool folderExists(const std::string& path);
Result<void> makeFolder(const std::string& path);

/// Removes a file, or a folder with all it holds. What is not there counts as removed.
Result<void> removePath(const std::string& path);

/// Gives a file another name in the same volume, in one step, replacing what had that name.
Result<void> movePath(const std::string& from, const std::string& to);

/// Every file below `folder`, at any depth, relative to it and sorted. Empty when there is no such folder.
std::vector<std::string> listFiles(const std::string& folder);

struct FileInfo {
    std::uint64_t size = 0;
    double modifiedMs = 0; ///< since the epoch
};
std::optional<FileInfo> fileInfo(const std::string& path);
/// Sets the modification time, so that ages follow the game's clock, which tests replace.
Result<void> setModifiedMs(const std::string& path, double epochMs);

/// Bytes that may still be written to the volume that holds `path`.
std::uint64_t freeSpace(const std::string& path);

/// True when `path`, appended to a folder, names something inside that folder. Ask this of every path that
/// comes from outside.
bool isSafeRelativePath(std::string_view path);

/// What follows the last "/".
std::string fileNameOf(std::string_view path);

/// A fresh, empty folder that is removed with its owner.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return _path; }
    std::string path(std::string_view name) const;

private:
    std::string _path;
};

} // namespace mirel::platform
