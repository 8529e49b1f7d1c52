#pragma once

#include "platform/ExtensionContext.h"

namespace mirel::platform::native {

/// The audience measurement's native half: it keeps what the game announced, but not the publisher secret.
class ComScoreHalf : public NativeExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.jastrel.comscore";

    std::string appName;
    bool secure = false;
    /// The client number of each start announced.
    Strings starts;

protected:
    NativeMethods methods() override;

private:
    Value setAppName(ExtensionContext&, const NativeArguments& arguments);
    Value setSecure(ExtensionContext&, const NativeArguments& arguments);
    Value notifyStart(ExtensionContext&, const NativeArguments& arguments);
};

} // namespace mirel::platform::native
