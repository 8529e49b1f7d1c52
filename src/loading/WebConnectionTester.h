#pragma once

#include "base/Callback.h"
#include "base/Instances.h"

#include <string>

namespace mirel::loading {

class ITestWebConnection {
public:
    virtual ~ITestWebConnection() = default;

    /// Answers before it returns. Without a network it then shows the popup of `noticeId`, if one is given.
    virtual void testConnection(Callback<void(bool connected)> callback = {},
                                const std::string& noticeId = {}) = 0;
};

/// Counts the device as connected while any of its network interfaces, loopback included, is active.
class WebConnectionTester : public ITestWebConnection, public Singleton<WebConnectionTester> {
public:
    void testConnection(Callback<void(bool connected)> callback = {},
                        const std::string& noticeId = {}) override;

    /// `noticeId` is "CONNECTION_LOST" or "CONNECTION_REQUIRED". `onClose` runs once the player has closed it.
    void showLostConnectionPopup(const std::string& noticeId, Callback<> onClose = {});
};

} // namespace mirel::loading
