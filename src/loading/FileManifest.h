#pragma once

#include "base/Callback.h"
#include "base/Result.h"
#include "base/Tracked.h"
#include "base/Value.h"
#include "loading/CmsOptions.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace mirel::loading {

class WebLoader;

/// A content file as the manifest lists it.
struct ManifestFile {
    std::string path; ///< relative to the content root, and known to stay inside it
    std::string hash;
    std::string url;
};

/// By path in lower case.
using ManifestFiles = std::map<std::string, ManifestFile>;

/// The version mark of a content file: 32 hexadecimal digits of its SHA-256.
std::string contentHash(std::string_view bytes);

/// Knows the address of each content file.
class IFileManifest {
public:
    virtual ~IFileManifest() = default;

    /// Takes in the document that the loader fetched.
    virtual Result<void> read(const CmsOptions& options, const Value& document) = 0;

    /// Empty when there is no such file.
    virtual std::string getFileUri(const std::string& relativePath) const = 0;

    /// Null for a manifest that keeps no list.
    virtual const ManifestFiles* files() const { return nullptr; }
};

/// Plain files under a root address, for local development.
class BasicFileManifest : public IFileManifest {
public:
    Result<void> read(const CmsOptions& options, const Value& document) override;
    std::string getFileUri(const std::string& relativePath) const override;

private:
    std::string _rootUri;
};

/// Addresses that change whenever the file does, from a document {"files": {PATH: HASH}}.
class HashVersionedFileManifest : public IFileManifest {
public:
    Result<void> read(const CmsOptions& options, const Value& document) override;
    std::string getFileUri(const std::string& relativePath) const override;
    const ManifestFiles* files() const override { return &_files; }

private:
    ManifestFiles _files;
};

/// Also keeps the asset cache in step with the manifest, and answers from it for files that came in archives.
class LocalCacheFileManifest : public HashVersionedFileManifest {
public:
    Result<void> read(const CmsOptions& options, const Value& document) override;
    std::string getFileUri(const std::string& relativePath) const override;
};

/// Fills a manifest.
class IFileManifestLoader : public Tracked {
public:
    using Done = Callback<void(const Result<void>&)>;

    /// The options and the manifest must outlive the loader.
    virtual void load(const CmsOptions& options, IFileManifest& manifest, Done onDone) = 0;
};

/// Has nothing to fetch, and answers at once.
class BasicFileManifestLoader : public IFileManifestLoader {
public:
    void load(const CmsOptions& options, IFileManifest& manifest, Done onDone) override;
};

/// Fetches the manifest from the content API, trying five times with a doubling wait.
class CmsApiFileManifestLoader : public IFileManifestLoader {
public:
    void load(const CmsOptions& options, IFileManifest& manifest, Done onDone) override;

private:
    std::string address() const;
    void attempt();
    void onReply(WebLoader& loader);

    const CmsOptions* _options = nullptr;
    IFileManifest* _manifest = nullptr;
    Done _onDone;
    int _attempts = 0;
};

} // namespace mirel::loading
