#pragma once

#include "base/Instances.h"
#include "loading/FileManifest.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace mirel::loading {

/// The device's copies of content files, each kept as HASH/PATH in the cache folder. Only bytes that match
/// the manifest's hash get in, and a copy is checked again whenever it is read.
class AssetCache : public Singleton<AssetCache> {
public:
    /// Takes up a new manifest, and deletes the copies that it has outdated.
    void reconcile(const ManifestFiles& files);

    bool isCached(const std::string& relativePath) const;

    /// The address of the copy; empty when there is none.
    std::string getCachedURN(const std::string& relativePath) const;

    /// The content file at that address; null for an address that the manifest does not list.
    const ManifestFile* fileAt(const std::string& url) const;

    /// Keeps a download, and unpacks it when it is a ZIP archive. False when the bytes are not that file's.
    bool store(const ManifestFile& file, std::string_view bytes);

    /// Deletes a copy that has turned out damaged.
    void evict(const ManifestFile& file);

private:
    void unpack(const ManifestFile& archive, std::string_view bytes);
    void write(const std::string& hash, const std::string& path, std::string_view bytes);

    std::string _folder;
    ManifestFiles _files;
    std::map<std::string, const ManifestFile*> _byUrl;
    std::map<std::string, std::string> _copies; ///< path in lower case to HASH/PATH
};

} // namespace mirel::loading
