#pragma once

namespace mirel::loading {

/// How soon a request starts: higher first, and in the order of asking among equals.
enum class LoadPriority {
    NEVER_0 = 0, ///< waits until someone raises it
    LAZY_400 = 400,
    ON_DEMAND_500 = 500,
    PRELOAD_600 = 600,
    IMMEDIATE_1000 = 1000,
    CONCURRENT = 2000, ///< starts at once, outside the limit of concurrent requests
};

constexpr int value(LoadPriority priority) {
    return static_cast<int>(priority);
}

} // namespace mirel::loading
