#pragma once

#include "base/Tracked.h"

namespace mirel::iso {

/// Sends the commands of the world's buildables.
// TODO: its commands.
class BuildableService : public Tracked {};

} // namespace mirel::iso
