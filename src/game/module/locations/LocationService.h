#pragma once

#include "base/Tracked.h"

namespace mirel::game {

/// Spawns the debris of a location.
// TODO: its commands.
class LocationService : public Tracked {};

} // namespace mirel::game
