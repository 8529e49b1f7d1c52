#pragma once

#include "base/Instances.h"

#include <functional>
#include <memory>
#include <string>

namespace mirel::loading {

class ICmsLog;
class IFileManifest;
class IFileManifestLoader;

/// Which content manifest to load, and how.
struct CmsOptions {
    std::string codeName;
    std::string environment;
    std::string userID;

    /// The host, with its port if need be, of the content delivery network.
    std::string defaultCdnDomain;

    /// The folder of the content files on that host.
    std::string cdnDir = "content";

    /// The content API's address; "/manifest" on the content delivery network when empty.
    std::string manifestUrl;

    /// 0 means the latest.
    int version = 0;

    /// The address under which `BasicFileManifest` finds plain files.
    std::string rootUri;

    std::function<std::unique_ptr<ICmsLog>()> logFactory;

    /// The hash-versioned manifest and the API loader when unset.
    std::function<std::unique_ptr<IFileManifest>()> fileManifestFactory;
    std::function<std::unique_ptr<IFileManifestLoader>()> fileManifestLoaderFactory;
};

/// Lets the shell choose the manifest classes ahead of the model's own choice.
class CMSManifestController : public Singleton<CMSManifestController> {
public:
    /// Only the first pair ever registered takes effect.
    template <class Manifest, class Loader>
    void tryRegisterManifestClasses(CmsOptions& options) {
        if (_registered)
            return;
        _registered = true;
        options.fileManifestFactory = [] { return std::make_unique<Manifest>(); };
        options.fileManifestLoaderFactory = [] { return std::make_unique<Loader>(); };
    }

private:
    bool _registered = false;
};

} // namespace mirel::loading
