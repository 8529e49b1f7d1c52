/*
 * Puts the version's texts together from the numbers and the branch, and keeps the long one in the
 * singleton for later calls.
 */
#include "engine/Version.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "platform/Device.h"

#include <fmt/format.h>

namespace mirel::engine {
namespace {

constexpr std::string_view RUNTIME_NAME = "Native";

#ifdef NDEBUG
constexpr std::string_view BUILD_KIND = "";
#else
constexpr std::string_view BUILD_KIND = " (debug)";
#endif

} // namespace

std::string Version::VERSION() {
    const auto number = fmt::format("{}.{}.{}", MAJOR, MINOR, MICRO);
    return BRANCH().empty() ? number : number + "-" + BRANCH();
}

// `setBranch` leaves a finished banner as it is, so a new branch shows only after
// `invalidateLongVersion`.
const std::string& Version::LONG_VERSION() {
    auto& banner = instance()._longVersion;
    if (banner.empty())
        banner = fmt::format("Vindmere {0} Client v{1}\n{0} {2}{3}", RUNTIME_NAME, VERSION(),
                             platform::Device::instance().runtimeVersion, BUILD_KIND);
    return banner;
}

int Version::getPlayerMajorVersion() {
    // Reads the number between the space and the comma: "X 11,2" gives 11.
    return toInt(before(after(platform::Device::instance().runtimeVersion, " "), ","));
}

} // namespace mirel::engine
