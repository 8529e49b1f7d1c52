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

    /// Whether the memory card is in; a change is reported to the game.
    bool mediaAvailable() const { return _mediaAvailable; }
    void setMediaAvailable(bool available);
    /// What the player does to the phone: it tells the game, when the game watches.
    void unplugHeadset();
    void setRinger(bool soundOn);

    /// What the install network reports once the game starts listening for referrals; none when empty, as
    /// for an install that nobody referred.
    std::string referrerId;

protected:
    NativeMethods methods() override;

private:
    Value getDeviceInfo(ExtensionContext&, const NativeArguments&);
    Value showNativePopup(ExtensionContext&, const NativeArguments& arguments);
    Value uaInitialize(ExtensionContext& context, const NativeArguments&);
    /// To the contexts of no type, not to the referrals' own.
    void reportToDevice(const std::string& code, const std::string& level = {});

    std::shared_ptr<display::Sprite> _alert;
    bool _mediaAvailable = true;
};

} // namespace mirel::platform::native
