/*
 * Keeps an index of the content files stored on the device and holds the cache folder in step with
 * the manifest. `reconcile` has to run first, since it sets the folder and the manifest list that
 * the other methods work from. A download then enters through `store`, which checks its hash,
 * unpacks archives and passes the files to `write`, while `evict` takes a copy out again. Copies
 * are indexed by path in lower case, so lookups ignore case.
 */
#include "loading/AssetCache.h"

#include "foundation/Log.h"
#include "platform/Codecs.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Http.h"

#include <fmt/format.h>

namespace mirel::loading {

void AssetCache::reconcile(const ManifestFiles& files) {
    _folder = platform::DataFolder::instance().cachePath("assets");
    _files = files;
    // `_byUrl` points into the nodes of `_files`, so it has to be rebuilt whenever that list is
    // replaced.
    _byUrl.clear();
    _copies.clear();

    std::set<std::string> hashes;
    for (const auto& [key, file] : _files) {
        _byUrl[file.url] = &file;
        hashes.insert(file.hash);
    }

    // A file that the manifest does not list came out of an archive, and lives as long as that is listed.
    for (const auto& copy : platform::listFiles(_folder)) {
        const auto hash = before(copy, "/");
        const auto key = toLower(after(copy, "/"));
        const auto listed = _files.find(key);
        // A copy whose hash is still listed, but whose path now has another hash, is neither
        // deleted nor indexed: with `a.png` listed at H2 and `b.png` at H1, `H1/a.png` stays on
        // disk unused.
        if (!hashes.contains(hash))
            (void)platform::removePath(fmt::format("{}/{}", _folder, hash));
        else if (listed == _files.end() || listed->second.hash == hash)
            _copies[key] = copy;
    }
}

bool AssetCache::isCached(const std::string& relativePath) const {
    return _copies.contains(toLower(relativePath));
}

std::string AssetCache::getCachedURN(const std::string& relativePath) const {
    const auto copy = _copies.find(toLower(relativePath));
    return copy == _copies.end() ? "" : platform::fileAddress(fmt::format("{}/{}", _folder, copy->second));
}

// The pointer leads into `_files`, so it holds only until the next `reconcile`.
const ManifestFile* AssetCache::fileAt(const std::string& url) const {
    const auto found = _byUrl.find(url);
    return found == _byUrl.end() ? nullptr : found->second;
}

bool AssetCache::store(const ManifestFile& file, std::string_view bytes) {
    if (contentHash(bytes) != file.hash)
        return false;

    // The archive goes in last, so that one which counts as cached has been unpacked.
    if (file.path.ends_with(".zip"))
        unpack(file, bytes);
    write(file.hash, file.path, bytes);
    return true;
}

void AssetCache::evict(const ManifestFile& file) {
    if (const auto copy = _copies.extract(toLower(file.path)))
        (void)platform::removePath(fmt::format("{}/{}", _folder, copy.mapped()));
}

void AssetCache::unpack(const ManifestFile& archive, std::string_view bytes) {
    const auto entries = platform::unzip(bytes);
    if (!entries)
        return Log::warn(fmt::format("Cannot unpack {}: {}", archive.path, entries.error()));

    // An entry listed with exactly this hash is kept under its own hash and so can outlive the
    // archive. An unlisted one goes under the archive's hash and is deleted along with it.
    for (const auto& entry : *entries) {
        const auto listed = _files.find(toLower(validUtf8(entry.path)));
        if (listed != _files.end() && listed->second.hash == contentHash(entry.bytes))
            write(listed->second.hash, listed->second.path, entry.bytes);
        else if (listed == _files.end() && platform::isSafeRelativePath(entry.path))
            write(archive.hash, validUtf8(entry.path), entry.bytes);
        else
            Log::warn(fmt::format("Skipping {} of {}", toJson(validUtf8(entry.path)), archive.path));
    }
}

/// A full disk costs only the copy: the load goes on with the bytes that it has.
void AssetCache::write(const std::string& hash, const std::string& path, std::string_view bytes) {
    const auto copy = fmt::format("{}/{}", hash, path);
    const auto written = platform::writeFile(_folder + "/" + copy, bytes, platform::Durability::DISPOSABLE);
    if (written)
        _copies[toLower(path)] = copy;
    else
        Log::warn("The asset cache " + written.error());
}

} // namespace mirel::loading
