#pragma once

#include "base/Instances.h"

#include <memory>
#include <string>

namespace mirel::platform {
class ExtensionContext;
}

namespace mirel::extensions {

/// The audience measurement's extension.
class ComScoreLib {
public:
    /// Throws "ComScore extension is not supported on this platform." where the device has none.
    ComScoreLib();

    void setAppName(const std::string& name);
    void notifyStart(const std::string& c2, const std::string& secret);
    void setSecure(bool secure);

private:
    std::shared_ptr<platform::ExtensionContext> _context;
};

/// Announces the game's start to audience measurement, from the four "comScore_" settings. The phones' shells
/// call `init` as they start; the desktop has no measurement.
class ComScoreManager : public Singleton<ComScoreManager> {
public:
    void init();
};

} // namespace mirel::extensions
