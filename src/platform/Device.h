#pragma once

#include "base/Instances.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

namespace mirel::platform {

struct NetworkInterface {
    std::string name;
    bool active = false;
};

/// What the game runs as. On the desktop the phones are played by stand-ins of their native halves.
enum class DeviceKind { DESKTOP, IOS, ANDROID };

/// "desktop", "ios" or "android"; nothing for another name.
std::optional<DeviceKind> deviceKindNamed(std::string_view name);
std::string_view nameOf(DeviceKind kind);

/// Facts about the machine. They start as those of the kind chosen for the process (the desktop unless
/// `--device` says otherwise), and a test may set them to stand in for another.
class Device : public Singleton<Device> {
public:
    Device();

    /// The kind that every `Device` made from now on starts as. It outlives the instances.
    static void setStartingKind(DeviceKind kind);
    static DeviceKind startingKind();

    /// Takes on the manufacturer, system, runtime and screen facts of that kind.
    void becomeKind(DeviceKind kind);
    /// Read from the manufacturer text, as every platform choice is.
    DeviceKind kind() const;

    /// Holds "iOS" or "Android" on those systems, and neither on the desktop. Every platform choice reads it.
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
