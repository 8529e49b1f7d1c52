/*
 * Holds the manifest in force and turns content paths into addresses through it. `init` fills a
 * second manifest, `_incoming`, and `onLoaded` moves it into place only on success, so lookups
 * never see one that is half read. Callbacks wait in two lists: those of `init` run after either
 * outcome, those of `onReady` only once there is a manifest.
 */
#include "loading/CMS.h"

#include "loading/AssetCache.h"
#include "loading/CMSvdSwitchResolver.h"
#include "loading/CmsLog.h"
#include "loading/FileManifest.h"
#include "platform/FrameLoop.h"

#include <fmt/format.h>

#include <stdexcept>

namespace mirel::loading {
namespace {

void runAll(const std::vector<Callback<void()>>& callbacks) {
    for (const auto& callback : callbacks)
        platform::FrameLoop::instance().guarded(callback);
}

} // namespace

CMS::CMS() = default;

// Defined here because the header only declares the manifest and loader types, which must be
// complete where a `unique_ptr` deletes them.
CMS::~CMS() = default;

void CMS::init(const CmsOptions& options, Callback<void()> readyCallback) {
    auto& self = instance();
    self._initCallbacks.push_back(std::move(readyCallback));
    // `_incoming` doubles as the mark of a load under way; `onLoaded` empties it on success and on
    // failure.
    if (self._incoming)
        return cms::Log::warn(
            "CMS.init was called while the manifest is loading; the first options stay in force.");

    if (options.logFactory)
        cms::Log::setLog(options.logFactory());
    // The loader may keep a pointer to the options, so it is given this member and not the
    // caller's object.
    self._options = options;
    self._incoming = options.fileManifestFactory ? options.fileManifestFactory()
                                                 : std::make_unique<HashVersionedFileManifest>();
    self._loader = options.fileManifestLoaderFactory ? options.fileManifestLoaderFactory()
                                                     : std::make_unique<CmsApiFileManifestLoader>();
    // `BasicFileManifestLoader` answers inside this call, so `onLoaded` and the callbacks can run
    // before `init` returns.
    self._loader->load(self._options, *self._incoming, {&self, &CMS::onLoaded});
}

/// After a failed reload, the earlier manifest goes on serving.
void CMS::onLoaded(const Result<void>& outcome) {
    // The loader is what calls this method, so it must outlive the call.
    releaseAtFrameEnd(std::move(_loader));
    _failure = outcome.error();
    if (outcome) {
        _manifest = std::move(_incoming);
    } else {
        _incoming.reset();
        cms::Log::error("The content manifest failed to load: " + _failure);
    }

    // The list is detached before it runs, so a callback may call `init` again without disturbing
    // the loop. `_incoming` is already empty by then, so that call starts a new load.
    runAll(std::exchange(_initCallbacks, {}));
    if (isReady())
        runAll(std::exchange(_readyCallbacks, {}));
}

bool CMS::isReady() {
    return instance()._manifest != nullptr;
}

void CMS::onReady(Callback<void()> readyCallback) {
    if (!readyCallback)
        throw std::invalid_argument("The readyCallback is required.");
    if (isReady())
        readyCallback();
    else
        instance()._readyCallbacks.push_back(std::move(readyCallback));
}

std::string CMS::getFileUri(const std::string& relativePath) {
    const auto& self = instance();
    if (!isReady()) {
        const auto reason = self._failure.empty() ? "is not loaded yet" : "failed to load: " + self._failure;
        throw std::logic_error(
            fmt::format("No address for '{}': the content manifest {}", relativePath, reason));
    }

    auto uri = self._manifest->getFileUri(relativePath);
    if (uri.empty()) {
        cms::Log::error(
            fmt::format("Unable to find '{}' in the manifest hashes map. Check for typeos in the "
                        "relativePath or look for other errors that occurred before this one that "
                        "might point to the root cause.",
                        relativePath));
    }
    return uri;
}

// The callback is checked here because the lambda around it is never empty, so `onReady` could not
// notice. The address is looked up when the lambda runs, not when it is requested.
void CMS::getFileUriAsync(const std::string& relativePath, Callback<void(const std::string&)> readyCallback) {
    if (relativePath.empty())
        throw std::invalid_argument("The relativePath is required.");
    if (!readyCallback)
        throw std::invalid_argument("The readyCallback is required.");
    onReady({&instance(), [=] { readyCallback(getFileUri(relativePath)); }});
}

bool CMS::isAssetCached(const std::string& relativePath) {
    return AssetCache::instance().isCached(relativePath);
}

// The list belongs to the manifest, so the pointer is invalid once a reload succeeds.
const ManifestFiles* CMS::files() {
    return isReady() ? instance()._manifest->files() : nullptr;
}

// `CMS:ui/a.png` is looked up as `ui/a.png`. The prefix must match in case, and such a name throws
// until the manifest is ready.
std::string CMSvdSwitchResolver::resolve(const std::string& name) const {
    if (name.starts_with(CMS::PREFIX))
        return CMS::getFileUri(name.substr(CMS::PREFIX.size()));
    return _engineResolver ? _engineResolver->resolve(name) : name;
}

} // namespace mirel::loading
