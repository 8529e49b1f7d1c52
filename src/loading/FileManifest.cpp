/*
 * Reads the content manifest and gives each file an address, with one loader that answers at once
 * and one that asks the content API. The API loader requests the document, hands the reply to the
 * manifest's `read`, and either reports the outcome or waits and tries again. The manifest classes
 * differ in where an address comes from: a root address, the listed hash, or the asset cache for
 * unlisted files.
 */
#include "loading/FileManifest.h"

#include "loading/AssetCache.h"
#include "loading/CmsLog.h"
#include "loading/WebLoader.h"
#include "platform/Codecs.h"
#include "platform/Files.h"

#include <fmt/format.h>

namespace mirel::loading {
namespace {

constexpr std::size_t HASH_DIGITS = 32;
constexpr int MAX_ATTEMPTS = 5;
// Doubles after each failure: the four waits between five attempts are 100, 200, 400 and 800 ms,
// 1.5 seconds in all.
constexpr Millis FIRST_RETRY_WAIT = 100ms;
constexpr int MANIFEST_TIMEOUT_MS = 15'000;

// Upper-case digits are refused, as hashes are compared as plain text.
bool isContentHash(std::string_view text) {
    return text.size() == HASH_DIGITS && text.find_first_not_of("0123456789abcdef") == text.npos;
}

} // namespace

std::string contentHash(std::string_view bytes) {
    return platform::toHex(platform::sha256(bytes)).substr(0, HASH_DIGITS);
}

Result<void> BasicFileManifest::read(const CmsOptions& options, const Value&) {
    _rootUri = options.rootUri;
    return {};
}

std::string BasicFileManifest::getFileUri(const std::string& relativePath) const {
    return _rootUri.empty() ? relativePath : fmt::format("{}/{}", _rootUri, relativePath);
}

Result<void> HashVersionedFileManifest::read(const CmsOptions& options, const Value& document) {
    // The only failure, and it comes before any entry is stored, so a retry on the same manifest
    // starts with nothing left over.
    if (!document["files"].isMap())
        return Failure{"the manifest lists no files"};

    for (const auto& [path, hash] : document["files"].members()) {
        // Both end up in the name of a file in the cache.
        if (!platform::isSafeRelativePath(path) || !isContentHash(hash.text())) {
            cms::Log::warn(fmt::format("Ignoring the malformed manifest entry {}", toJson(path)));
            continue;
        }
        const auto url = fmt::format("http://{}/{}/{}/{}", options.defaultCdnDomain, options.cdnDir,
                                     hash.text(), platform::encodePath(path));
        // Paths that differ only in case share a key, and the later entry replaces the earlier
        // one.
        _files[toLower(path)] = {path, hash.text(), url};
    }
    return {};
}

std::string HashVersionedFileManifest::getFileUri(const std::string& relativePath) const {
    const auto found = _files.find(toLower(relativePath));
    return found == _files.end() ? "" : found->second.url;
}

Result<void> LocalCacheFileManifest::read(const CmsOptions& options, const Value& document) {
    auto outcome = HashVersionedFileManifest::read(options, document);
    // Skipped after a failure, because `reconcile` deletes every copy whose hash is not in the
    // list it is given.
    if (outcome)
        AssetCache::instance().reconcile(*files());
    return outcome;
}

// A listed file gets its network address even when a copy is cached; the cache answers only for
// paths that the manifest lacks.
std::string LocalCacheFileManifest::getFileUri(const std::string& relativePath) const {
    const auto listed = HashVersionedFileManifest::getFileUri(relativePath);
    return listed.empty() ? AssetCache::instance().getCachedURN(relativePath) : listed;
}

void BasicFileManifestLoader::load(const CmsOptions& options, IFileManifest& manifest, Done onDone) {
    onDone(manifest.read(options, {}));
}

void CmsApiFileManifestLoader::load(const CmsOptions& options, IFileManifest& manifest, Done onDone) {
    _options = &options;
    _manifest = &manifest;
    _onDone = std::move(onDone);
    _attempts = 0;
    attempt();
}

// Code name `abc`, environment `live` and version 7 give `abc/live/7.json` below the API address;
// version 0 gives `abc/live/latest.json`.
std::string CmsApiFileManifestLoader::address() const {
    const auto& options = *_options;
    const auto api = options.manifestUrl.empty() ? fmt::format("http://{}/manifest", options.defaultCdnDomain)
                                                 : options.manifestUrl;
    return fmt::format("{}/{}/{}/{}.json", api, percentEncode(options.codeName),
                       percentEncode(options.environment),
                       options.version == 0 ? "latest" : toText(options.version));
}

void CmsApiFileManifestLoader::attempt() {
    ++_attempts;
    create<WebLoader>(address(), MANIFEST_TIMEOUT_MS, ResourceType::JSON)
        ->addCompleteCallback({this, &CmsApiFileManifestLoader::onReply});
}

void CmsApiFileManifestLoader::onReply(WebLoader& loader) {
    const auto& response = loader.response();
    // A reply that arrives but cannot be read as a manifest counts as a failed attempt too.
    const auto outcome =
        response.success ? _manifest->read(*_options, response.data) : Failure{response.error->message};
    if (outcome || _attempts == MAX_ATTEMPTS)
        return _onDone(outcome);

    cms::Log::warn(fmt::format("Attempt {} to load the manifest failed: {}", _attempts, outcome.error()));
    platform::setTimeout({this, &CmsApiFileManifestLoader::attempt},
                         FIRST_RETRY_WAIT * (1 << (_attempts - 1)));
}

} // namespace mirel::loading
