#pragma once

#include "base/Instances.h"
#include "base/Result.h"

#include <memory>
#include <string>
#include <string_view>

namespace mirel::platform {

class TemporaryFolder;

/// The application's private storage: the save, the key-value store and the caches. Only its owner can read
/// it, and only one running copy of the game can have it open. Until `open` it is a temporary folder.
class DataFolder : public Singleton<DataFolder> {
public:
    DataFolder();
    ~DataFolder();

    /// "mirel" in the user's XDG data folder.
    static std::string defaultPath();

    /// Makes the folder and locks it. The error is fit to show to the player.
    Result<void> open(const std::string& folder);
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
};

} // namespace mirel::platform
