#pragma once

#include "base/Instances.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace mirel::platform {

struct NetworkInterface {
    std::string name;
    bool active = false;
};

/// Facts about the machine. They start as the desktop's, and a test sets them to stand in for a phone.
class Device : public Singleton<Device> {
public:
    Device();

    /// Holds "iOS" or "Android" on those systems, and neither on the desktop.
    std::string manufacturer = "Mirel Linux";
    std::string os;

    /// Two letters, optionally followed by "-" and a region.
    std::string language;

    std::string playerType = "Desktop";
    std::string runtimeVersion = "LNX 1,0,0,0";

    /// The window sets these when it opens.
    int screenResolutionX = 1024;
    int screenResolutionY = 768;
    double screenDPI = 96;
    double pixelAspectRatio = 1;

    bool isIOS() const;
    bool isAndroid() const;

    /// Loopback included; nothing when they cannot be listed.
    std::optional<std::vector<NetworkInterface>> networkInterfaces() const;

    /// Answers with these in place of the machine's own.
    void setNetworkInterfaces(std::vector<NetworkInterface> interfaces);

    /// Bytes of memory that the process holds.
    static std::size_t memoryInUse();

private:
    std::optional<std::vector<NetworkInterface>> _networkInterfaces;
};

} // namespace mirel::platform
