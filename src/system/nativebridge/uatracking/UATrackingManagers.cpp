/*
 * Sends the server one record of the device and of whether this is a new install. Both managers
 * read the device info, stop with an error when there is none, and pass their own identifiers to
 * one shared sender.
 */
#include "system/nativebridge/uatracking/UATrackingManagers.h"

#include "core/CommandCallManager.h"
#include "core/vexlin/ServerCommunicationManager.h"
#include "extensions/WrenloExtensionContext.h"
#include "foundation/ICommandCall.h"
#include "foundation/Log.h"

namespace mirel::nativebridge {

namespace {

using extensions::DeviceInfo;

constexpr const char* RECORD_ACTION = "uatracker.record.create";

// The identifiers come as pointers into the caller's device info, which must therefore live until
// this returns. Each string is read while the parameters are added, before the call goes out.
void sendRecord(bool firstInstall, const char* deviceType,
                std::initializer_list<std::pair<const char*, const std::string*>> identifiers) {
    const auto call = shell::CommandCallManager::instance().init({RECORD_ACTION, true, true});
    // Without a call object nothing is sent, and the caller is not told.
    if (!call)
        return;
    call->addPlayerId().param("track_is_new_install", firstInstall).param("device_type", deviceType);
    for (const auto& [name, value] : identifiers)
        call->param(name, *value);
    // The handler captures nothing, so it needs no owner and may outlive the manager.
    call->onFailure(shell::ICommandCall::FailureCallback::unowned([] {
        Log::error("An error occured while running uatracker.record.create");
        return true;
    }));
    call->call();
}

} // namespace

void UATrackingManagerIOS::sendUATrackingCommand(bool firstInstall) {
    const auto info = extensions::WrenloExtensionContext::instance().identity().getDeviceInfo();
    if (!info)
        return Log::error("UATrackingManagerIOS.sendUATrackingCommand(): No device info!");
    sendRecord(firstInstall, "ios", {{"ios_advid", &info->IOSAdId}, {"ios_advte", &info->IOSAdTrackEnabled}});
}

// The answer is dropped here; sendUATrackingCommand() asks for the info again and checks it.
UATrackingManagerDROID::UATrackingManagerDROID() {
    (void)extensions::WrenloExtensionContext::instance().identity().getDeviceInfo();
}

void UATrackingManagerDROID::sendUATrackingCommand(bool firstInstall) {
    const auto info = extensions::WrenloExtensionContext::instance().identity().getDeviceInfo();
    if (!info)
        return Log::error("UATrackingManagerDROID.sendUATrackingCommand(): No device info!");
    sendRecord(firstInstall, "android",
               {{"device_open_udid", &info->openUdid},
                {"device_odin", &info->odin},
                {"android_id", &info->androidID},
                {"android_imei", &info->IMEI}});
}

} // namespace mirel::nativebridge
