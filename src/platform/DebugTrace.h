#pragma once

#include <fmt/core.h>
#include <string_view>

namespace mirel::platform {

/// Prints text for a developer's eyes on standard error, whatever the log's level.
inline void debugTrace(std::string_view text) {
    fmt::print(stderr, "{}\n", text);
}

} // namespace mirel::platform
