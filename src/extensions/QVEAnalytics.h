#pragma once

#include "base/Value.h"

#include <memory>

namespace mirel::platform {
class ExtensionContext;
}

namespace mirel::extensions {

/// The mobile analytics extension. On the desktop only the referral store's calls reach it.
class QVEAnalytics {
public:
    /// Throws when the device has no such extension.
    QVEAnalytics(const std::string& apiKey, const std::string& secret);

    /// A global instance for those who want one. Each throws when it comes out of turn.
    static void initialize(const std::string& apiKey, const std::string& secret);
    static QVEAnalytics& instance();

    void logAnalyticsEvent(const std::string& event);
    void logAnalyticsEventWithContext(const std::string& scope, const Value& details);
    void flushAnalyticsQueue();

    /// Empty addresses are made from the setting "referralStoreUrl", else from the game server's address.
    void showReferralStore(const std::string& appId = "tumblemoor", const std::string& userId = "11111",
                           std::string storeUrl = {}, std::string configUrl = {});
    void hideReferralStore();

private:
    void callOnDevice(const std::string& method, std::initializer_list<Value> arguments);

    std::shared_ptr<platform::ExtensionContext> _context;
};

} // namespace mirel::extensions
