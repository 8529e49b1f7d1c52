#pragma once

#include "base/Value.h"

#include <map>
#include <mutex>
#include <string>

namespace mirel::standin {

/// The baked content root, and patches added on top. It gives out only what the manifest lists.
class ContentNetwork {
public:
    explicit ContentNetwork(std::string root) : _root(std::move(root)) {}

    /// Reads the manifest anew, so that a fresh bake is served without a restart.
    Result<void> refresh();

    Result<void> addPatch(const std::string& file);
    /// Serves these bytes in place of a baked file, or as one more.
    void addFile(const std::string& path, std::string bytes);

    /// {"version", "patches", "files"}
    const Value& manifest() const { return _manifest; }

    Result<std::string> read(const std::string& hash, const std::string& path) const;
    /// The rows of a content sheet by uid, over every patch; a later patch's row replaces an earlier one.
    /// Each sheet is read once for each state of the manifest.
    Value sheet(std::string_view name) const;

private:
    Value readSheet(std::string_view name) const;
    /// A patch's document, parsed again only when its bytes change.
    const Value& parsed(const std::string& path, const std::string& bytes) const;
    void forgetSheets();

    std::string _root;
    Value _manifest;
    Strings _addedPatches;
    std::map<std::string, std::string> _addedFiles;
    /// The sheets read so far; the stand-in's workers may ask at once.
    mutable std::mutex _sheetsMutex;
    mutable std::map<std::string, Value, std::less<>> _sheets;
    /// By path: the digest of the bytes and what they hold. Read under the same lock.
    mutable std::map<std::string, std::pair<std::string, Value>> _documents;
};

} // namespace mirel::standin
