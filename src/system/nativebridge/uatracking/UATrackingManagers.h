#pragma once

#include "system/nativebridge/NativeManagers.h"

namespace mirel::nativebridge {

/// Tells the game server, at every start once the content has loaded, on which iOS device the game runs and
/// whether this start is a new install, so that installs can be attributed to campaigns.
class UATrackingManagerIOS : public IUATrackingManager {
public:
    void sendUATrackingCommand(bool firstInstall) override;
};

/// The same for Android, with the identifiers of an Android device.
class UATrackingManagerDROID : public IUATrackingManager {
public:
    UATrackingManagerDROID();

    void sendUATrackingCommand(bool firstInstall) override;
};

} // namespace mirel::nativebridge
