#pragma once

#include <cstdint>
#include <string>

namespace mirel::services {

/// Reports how long loading takes, and on what device.
class LoadBITracking {
public:
    static void trackDataLoadingStart(const std::string& action);
    static void trackDataLoadingEnd(const std::string& action, std::uint32_t bytesLoaded = 0);
    static void trackAssetLoadingStart(const std::string& stepLabel = {});
    static void trackAssetLoadingEnd(std::uint32_t bytesLoaded = 0, const std::string& stepLabel = {});
    static void trackPageLoadStep(const std::string& location);
    static void trackSystem();

private:
    static void startTiming(const std::string& key);
    /// The elapsed milliseconds; NaN for a key that was never started.
    static double endTiming(const std::string& key, std::uint32_t bytesLoaded);
    static void trackStepTiming(const std::string& location, const std::string& action = {},
                                double elapsed = 0);
};

} // namespace mirel::services
