#pragma once

#include "base/Callback.h"
#include "base/Instances.h"
#include "base/Result.h"
#include "loading/CmsOptions.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mirel::loading {

struct ManifestFile;

/// The content manifest service: turns paths relative to the content root into addresses.
class CMS : public Tracked, public Singleton<CMS> {
public:
    /// Marks a content path where an address is expected.
    static constexpr std::string_view PREFIX = "CMS:";

    CMS();
    ~CMS() override;

    /// Loads the manifest. The callback runs when it has loaded or has finally failed; `isReady` tells which.
    /// While a load is under way, the options are ignored and the callback waits for that load.
    static void init(const CmsOptions& options, Callback<void()> readyCallback);

    static bool isReady();

    /// Runs the callback at once when the manifest is ready, otherwise as soon as it is.
    static void onReady(Callback<void()> readyCallback);

    /// Paths are matched without regard to case. An unknown one is logged and gives the empty text.
    /// Throws while the manifest is not ready.
    static std::string getFileUri(const std::string& relativePath);
    static void getFileUriAsync(const std::string& relativePath,
                                Callback<void(const std::string&)> readyCallback);

    static bool isAssetCached(const std::string& relativePath);

    /// Every content file by its path in lower case; null while the list is not known.
    static const std::map<std::string, ManifestFile>* files();

private:
    void onLoaded(const Result<void>& outcome);

    CmsOptions _options;
    std::unique_ptr<IFileManifest> _manifest;
    std::unique_ptr<IFileManifest> _incoming;
    std::unique_ptr<IFileManifestLoader> _loader;
    std::string _failure;
    std::vector<Callback<void()>> _initCallbacks;
    std::vector<Callback<void()>> _readyCallbacks;
};

} // namespace mirel::loading
