/*
 * Answers what machine the game runs on, from the system itself or from the fixed facts of the
 * phone it stands in for. A Device reads the system's name and language once, as it is made, then
 * puts the facts of a phone over them when the process starts as one. From then on the
 * manufacturer text alone decides the kind, so setStartingKind must come before the instance it is
 * meant for.
 */
#include "platform/Device.h"

#include <fmt/format.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace mirel::platform {
namespace {

/// "de_AT.UTF-8" gives "de-AT".
std::string systemLanguage() {
    // The first variable that is set and not empty wins. "de_DE@euro" is cut to "de_DE" and gives
    // "de-DE"; "C.UTF-8" is cut to "C", which names no language, and gives "en".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* setting = std::getenv(variable);
        if (!setting || !*setting)
            continue;
        std::string code(setting);
        code = code.substr(0, code.find_first_of(".@"));
        std::ranges::replace(code, '_', '-');
        return code == "C" || code == "POSIX" ? "en" : code;
    }
    return "en";
}

std::string systemName() {
    utsname system{};
    return ::uname(&system) == 0 ? fmt::format("{} {}", system.sysname, system.release) : "Linux";
}

DeviceKind startingDeviceKind = DeviceKind::DESKTOP;

constexpr std::pair<DeviceKind, std::string_view> KIND_NAMES[] = {
    {DeviceKind::DESKTOP, "desktop"}, {DeviceKind::IOS, "ios"}, {DeviceKind::ANDROID, "android"}};

/// The phones are tablets of the stage's size, at the density and the screen shape that the interface is
/// drawn for, so that the game looks as it does on the desktop.
constexpr double TABLET_DPI = 132;
constexpr double TABLET_ASPECT_RATIO = 4.0 / 3.0;

} // namespace

std::optional<DeviceKind> deviceKindNamed(std::string_view name) {
    for (const auto& [kind, kindName] : KIND_NAMES) {
        if (kindName == name)
            return kind;
    }
    return std::nullopt;
}

std::string_view nameOf(DeviceKind kind) {
    // Every kind needs its row in KIND_NAMES, as what is found is dereferenced with no test for
    // the end.
    return std::ranges::find(KIND_NAMES, kind, &std::pair<DeviceKind, std::string_view>::first)->second;
}

Device::Device() : os(systemName()), language(systemLanguage()) {
    if (startingDeviceKind != DeviceKind::DESKTOP)
        becomeKind(startingDeviceKind);
}

void Device::setStartingKind(DeviceKind kind) {
    startingDeviceKind = kind;
}

DeviceKind Device::startingKind() {
    return startingDeviceKind;
}

// Leaves the language, the resolution and the interfaces as they were. Each phone's manufacturer
// text must keep the word that isIOS or isAndroid looks for, and the desktop's neither, or kind
// would answer with another kind.
void Device::becomeKind(DeviceKind kind) {
    switch (kind) {
    case DeviceKind::DESKTOP:
        manufacturer = "Mirel Linux";
        os = systemName();
        playerType = "Desktop";
        runtimeVersion = "LNX 1,0,0,0";
        screenDPI = 96;
        pixelAspectRatio = 1;
        break;
    case DeviceKind::IOS:
        manufacturer = "Mirel iOS";
        os = "iOS 7.1";
        playerType = "Mobile";
        runtimeVersion = "IOS 1,0,0,0";
        screenDPI = TABLET_DPI;
        pixelAspectRatio = TABLET_ASPECT_RATIO;
        break;
    case DeviceKind::ANDROID:
        manufacturer = "Mirel Android";
        os = "Linux 3.4 Android 4.4";
        playerType = "Mobile";
        runtimeVersion = "AND 1,0,0,0";
        screenDPI = TABLET_DPI;
        pixelAspectRatio = TABLET_ASPECT_RATIO;
        break;
    }
}

DeviceKind Device::kind() const {
    if (isIOS())
        return DeviceKind::IOS;
    return isAndroid() ? DeviceKind::ANDROID : DeviceKind::DESKTOP;
}

bool Device::isIOS() const {
    return manufacturer.find("iOS") != std::string::npos;
}

bool Device::isAndroid() const {
    return manufacturer.find("Android") != std::string::npos;
}

std::optional<std::vector<NetworkInterface>> Device::networkInterfaces() const {
    // A list set by hand wins even when it is empty, which means no interfaces rather than unknown
    // ones.
    if (_networkInterfaces)
        return _networkInterfaces;

    ifaddrs* first = nullptr;
    if (::getifaddrs(&first) != 0)
        return std::nullopt;
    std::vector<NetworkInterface> interfaces;
    for (const auto* entry = first; entry; entry = entry->ifa_next) {
        // An interface has an entry for each of its addresses, so one with IPv4 and IPv6 comes up
        // twice; its first entry is kept.
        if (std::ranges::count(interfaces, entry->ifa_name, &NetworkInterface::name) == 0)
            interfaces.push_back({entry->ifa_name, (entry->ifa_flags & IFF_UP) != 0});
    }
    ::freeifaddrs(first);
    return interfaces;
}

void Device::setNetworkInterfaces(std::vector<NetworkInterface> interfaces) {
    _networkInterfaces = std::move(interfaces);
}

std::size_t Device::memoryInUse() {
    std::size_t totalPages = 0;
    std::size_t residentPages = 0;
    // Both counts are in pages: 2500 resident pages of 4096 bytes give 10240000. They stay 0 when
    // the file cannot be read.
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return residentPages * ::sysconf(_SC_PAGESIZE);
}

} // namespace mirel::platform
