#pragma once

namespace mirel::shell {

/// Lends `foundation` and `loading` what they need of the interface, the model, the sound and the console
/// (foundation/Upward.h). Every program that plays calls it first, before any instance exists.
void connectLowerFolders();

} // namespace mirel::shell
