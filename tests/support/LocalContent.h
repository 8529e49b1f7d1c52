#pragma once

#include "loading/CMS.h"
#include "loading/FileManifest.h"

namespace mirel {

/// Resolves every content path to the plain file of that path under `folder`.
inline void serveContentFrom(const std::string& folder) {
    loading::CmsOptions options;
    options.rootUri = "file://" + folder;
    options.fileManifestFactory = [] { return std::make_unique<loading::BasicFileManifest>(); };
    options.fileManifestLoaderFactory = [] { return std::make_unique<loading::BasicFileManifestLoader>(); };
    loading::CMS::init(options, {});
}

} // namespace mirel
