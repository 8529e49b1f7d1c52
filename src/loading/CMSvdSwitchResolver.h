#pragma once

#include "loading/XResourceLoader.h"

#include <memory>
#include <string>

namespace mirel::loading {

/// Resolves "CMS:" names through the content manifest, and all others through the engine's resolver.
class CMSvdSwitchResolver : public IURNResolver {
public:
    /// Without an engine resolver, and in local development, other names stay as they are.
    explicit CMSvdSwitchResolver(std::shared_ptr<IURNResolver> engineResolver = nullptr,
                                 bool isLocalDev = false)
        : _engineResolver(isLocalDev ? nullptr : std::move(engineResolver)) {}

    std::string resolve(const std::string& name) const override;

private:
    std::shared_ptr<IURNResolver> _engineResolver;
};

} // namespace mirel::loading
