#pragma once

#include "base/Instances.h"
#include "base/Text.h"

namespace mirel::engine {

/// The base address of relative resource paths. It starts as the application's own folder.
class ResourcePath : public Singleton<ResourcePath> {
public:
    static void setLocalPath(std::string address) { instance()._base = std::move(address); }

    /// Replaces a leading "/" or "./" by the base address.
    static std::string localizePath(std::string_view address) {
        const bool isRelative = address.starts_with("/") || address.starts_with("./");
        return isRelative ? instance()._base + after(address, "/") : std::string(address);
    }

private:
    std::string _base;
};

} // namespace mirel::engine
