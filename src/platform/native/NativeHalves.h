#pragma once

namespace mirel::platform {
class NativeExtensions;
}

/// The stand-ins of the phones' native halves, a file an extension. Each is written from what the game's half
/// relies on (method names, argument orders, records, status codes) and from nothing else.
namespace mirel::platform::native {

/// Installs the halves that the device of `Device::instance()` has: none on the desktop.
void installNativeHalves(NativeExtensions& extensions);

} // namespace mirel::platform::native
