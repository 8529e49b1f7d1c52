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

} // namespace

Device::Device() : os(systemName()), language(systemLanguage()) {}

bool Device::isIOS() const {
    return manufacturer.find("iOS") != std::string::npos;
}

bool Device::isAndroid() const {
    return manufacturer.find("Android") != std::string::npos;
}

std::optional<std::vector<NetworkInterface>> Device::networkInterfaces() const {
    if (_networkInterfaces)
        return _networkInterfaces;

    ifaddrs* first = nullptr;
    if (::getifaddrs(&first) != 0)
        return std::nullopt;
    std::vector<NetworkInterface> interfaces;
    for (const auto* entry = first; entry; entry = entry->ifa_next) {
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
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return residentPages * ::sysconf(_SC_PAGESIZE);
}

} // namespace mirel::platform
