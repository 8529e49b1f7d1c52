#pragma once

#include "base/Instances.h"
#include "base/Text.h"

namespace mirel::services {

/// Reports the player's activity to the mobile analytics service.
class IQVETracking {
public:
    virtual ~IQVETracking() = default;

    virtual void logGameAction(const std::string& context, const std::string& action,
                               const std::string& message = {}) = 0;
    /// One event for each entry of `price`, such as "10*GOLD".
    virtual void logInAppCurrencyAction(const std::string& context, const std::string& type,
                                        const std::string& subType, const Strings& price, bool subtract) = 0;
    virtual void logError(const std::string& context, const std::string& action,
                          const std::string& message) = 0;
    virtual void logPlayerInfo() = 0;
    virtual void showReferralStore() = 0;
};

/// Chooses the tracker once: the real one, or one that only logs where the device lacks the extension.
class QVETrackingFactory : public Singleton<QVETrackingFactory> {
public:
    static IQVETracking& getTracker();

private:
    std::unique_ptr<IQVETracking> _tracker;
};

} // namespace mirel::services
