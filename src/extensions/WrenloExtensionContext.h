#pragma once

#include "base/Instances.h"
#include "platform/DebugTrace.h"

#include <optional>
#include <string>

namespace mirel::extensions {

/// What a phone says of itself.
struct DeviceInfo {
    std::string platform = {};
    std::string model = {};
    std::string systemVersion = {};
    std::string encryptedIOSVendorId = {};
    std::string encryptedIOSAdId = {};
    std::string IMEI = {};
    std::string androidID = {};
    std::string odin = {};
    std::string openUdid = {};
};

/// The device services extension.
// TODO: call the native half, and add the other facets.
class WrenloExtensionContext : public Singleton<WrenloExtensionContext> {
public:
    WrenloExtensionContext& identity() { return *this; }
    std::optional<DeviceInfo> getDeviceInfo() const { return {}; }

    WrenloExtensionContext& popup() { return *this; }
    void showNativePopup(const std::string& title, const std::string& message,
                         const std::string& buttonText) {
        platform::debugTrace(title + ":" + message + ":" + buttonText);
    }

    bool audioGainFocus() { return false; }
    bool audioAbandonFocus() { return false; }
};

} // namespace mirel::extensions
