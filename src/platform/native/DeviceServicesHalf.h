#pragma once

#include "platform/ExtensionContext.h"

namespace mirel::display {
class Sprite;
}

namespace mirel::platform::native {

/// The native half of the device services: the device's facts and identifiers (made once for each
/// installation), its one-button alert drawn over the game, crash reporting, audio focus and the rest. Its
/// second context, of the type "UA", reports install referrals.
class DeviceServicesHalf : public NativeExtension {
public:
    static constexpr const char* EXTENSION_ID = "com.jastrel.wrenloextensions";
    static constexpr const char* ALERT_NAME = "deviceAlert";

    std::optional<NativeMethods> methodsFor(const std::optional<std::string>& contextType) override;

    /// The application id that crash reporting was started with; empty before.
    std::string crashReportingId;
    bool muteSwitchWatched = false;
    bool headsetWatched = false;
    bool hasAudioFocus = false;
    std::string clipboard;
    /// What the alert shows now; empty when none is open.
    std::string alertTitle;

    bool closeAlert();

protected:
    NativeMethods methods() override;

private:
    Value getDeviceInfo(ExtensionContext&, const NativeArguments&);
    Value showNativePopup(ExtensionContext&, const NativeArguments& arguments);

    std::shared_ptr<display::Sprite> _alert;
};

} // namespace mirel::platform::native
