/*
 * Reads the device's network interfaces, reports the answer through the callback, and only then
 * shows the popup if there is no connection and a notice was named.
 */
#include "loading/WebConnectionTester.h"

#include "foundation/Log.h"
#include "foundation/Upward.h"
#include "platform/Device.h"

#include <algorithm>

namespace mirel::loading {

void WebConnectionTester::testConnection(Callback<void(bool)> callback, const std::string& noticeId) {
    const auto interfaces = platform::Device::instance().networkInterfaces();
    if (!interfaces) {
        Log::warn("WebConnectionTest:testConnection() failed to find network interface devices! If you are "
                  "running on the desktop then you can ignore this");
    }
    // A missing list counts as connected, while a list that is empty or has no active interface
    // counts as disconnected.
    const bool connected =
        !interfaces || std::ranges::any_of(*interfaces, &platform::NetworkInterface::active);
    callback(connected);
    if (!connected && !noticeId.empty())
        showLostConnectionPopup(noticeId);
}

void WebConnectionTester::showLostConnectionPopup(const std::string& noticeId, Callback<> onClose) {
    Upward::showConnectionLost(noticeId, std::move(onClose));
}

} // namespace mirel::loading
