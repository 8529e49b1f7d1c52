#pragma once

namespace mirel::shell {

/// Lends the folders at the bottom (`foundation` up to `core`) what they ask of the interface, the place, the
/// sound, the console and the analytics: the hooks of foundation/Upward.h, model/Upward.h and core/Upward.h.
/// Every program that plays calls it first, before any instance exists. Throws, naming them, when a hook that
/// the bottom cannot do without was left out.
void connectLowerFolders();

} // namespace mirel::shell
